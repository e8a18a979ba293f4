/*
 * Hands out component type numbers and holds the zero-filled table of remembered cast answers,
 * where 0 means not asked yet.
 */
#include "engine/core/ComponentType.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace engine {

uint8_t ComponentTypes::s_Known[kMaxTypes][kMaxTypes] = {};

ComponentTypeId ComponentTypes::Next() {
    static std::atomic<uint32_t> count{0};
    // Incrementing first makes 1 the lowest number, as 0 marks components not made by
    // AddComponent.
    const uint32_t id = ++count;
    if (id == kMaxTypes)
        Log(LogLevel::Warning, "more than " + std::to_string(kMaxTypes - 1) +
                                   " component types: finding the others by type costs a cast each time");
    return id > UINT16_MAX ? UINT16_MAX : static_cast<ComponentTypeId>(id);
}

}  // namespace engine
