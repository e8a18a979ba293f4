// A named node of the scene: a Transform, an active flag and its components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    // Copying is barred because each attached component points back here through m_GameObject;
    // this also rules out moving the object.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return *m_Scene; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return m_Destroyed; }
    // Rises with each object the scene creates: the order of creation.
    uint64_t GetCreationOrder() const { return m_CreationOrder; }

    // Engine layer (0-31), named through engine::Layers; new objects are on layer 0.
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    // Adds a component; on an active object it is woken at once (Awake, OnEnable).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned->m_TypeId = ComponentTypes::IdOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    // The first component that is a T (by type number, see ComponentTypes).
    template <class T>
    T* GetComponent() const {
        static_assert(std::is_base_of_v<Component, T>, "GetComponent finds components");
        for (auto& c : m_Components)
            if (!c->m_Destroyed && ComponentTypes::Is<T>(c->m_TypeId, c.get()))
                return static_cast<T*>(c.get());
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, as its children are inactive in
        // the hierarchy too. With includeInactive the branch is searched regardless.
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        // Own components come before children, and each child's branch is finished before the next
        // child: a match in a grandchild under the first child beats one on the second child.
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.GetChildren())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : m_Components)
            if (!c->m_Destroyed && ComponentTypes::Is<T>(c->m_TypeId, c.get()))
                out.push_back(static_cast<T*>(c.get()));
        for (Transform* child : m_Transform.GetChildren())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    // Unfiltered: components marked m_Destroyed can still be in this list, whereas GetComponent
    // passes over them.
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return m_Components; }

    // Calls the named method on each component that has it; false when none has.
    bool SendMessage(std::string_view method, const std::string& argument);

private:
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    bool ComputeActiveInHierarchy() const;
    void OnParentChanged();

    Scene* m_Scene;
    std::string m_Name;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    int m_Layer = 0;
    uint64_t m_CreationOrder = 0;
    // This object's own switch only; ActiveInHierarchy combines it with those of the ancestors.
    bool m_ActiveSelf = true;
    // Once set, SetActive does nothing and ActiveInHierarchy gives false.
    bool m_Destroyed = false;
    bool m_DestroyQueued = false;
    bool m_WasActiveInHierarchy = false;
};

}  // namespace engine
