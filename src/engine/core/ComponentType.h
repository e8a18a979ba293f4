// A number per component type, so finding a component by type compares numbers.
//
// A component records the number of the type it was made as. A lookup by that type is
// one comparison; a lookup by a base type (GetComponent<Renderer> finding a
// MeshRenderer) asks the table below, which learns each pair of made type and asked-for
// type once and answers from then on. The table is fixed in size and never allocates.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

using ComponentTypeId = uint16_t;

class ComponentTypes {
public:
    // Types numbered past the table (and 0, a component not made by AddComponent) are
    // still found, by a cast each time.
    static constexpr ComponentTypeId kMaxTypes = 512;

    template <class T>
    static ComponentTypeId IdOf() {
        static const ComponentTypeId id = Next();
        return id;
    }

    // Whether a component made as type `made` is a T.
    template <class T>
    static bool Is(ComponentTypeId made, const Component* c) {
        const ComponentTypeId asked = IdOf<T>();
        if (made == asked) return true;
        if (made == 0 || made >= kMaxTypes || asked >= kMaxTypes) return dynamic_cast<const T*>(c) != nullptr;
        uint8_t& known = s_Known[made][asked];
        if (known == 0) known = dynamic_cast<const T*>(c) != nullptr ? kYes : kNo;
        return known == kYes;
    }

private:
    static constexpr uint8_t kNo = 1;
    static constexpr uint8_t kYes = 2;
    static ComponentTypeId Next();
    static uint8_t s_Known[kMaxTypes][kMaxTypes];
};

}  // namespace engine
