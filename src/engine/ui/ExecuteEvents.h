// Delivers one pointer event to the components of an object that handle it.
//
// Only active, enabled components receive events. Handlers may destroy objects: the
// object is checked against its scene before each further handler runs.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Scene;

class ExecuteEvents {
public:
    // True when the object still belongs to the scene (not destroyed and released).
    static bool IsAlive(const Scene& scene, const GameObject* object);

    template <class Handler>
    static bool HasHandler(const GameObject& object) {
        for (auto& c : object.GetComponents())
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) return true;
        return false;
    }

    // The object itself or its nearest ancestor with a handler of this kind, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o != nullptr;) {
            if (HasHandler<Handler>(*o)) return o;
            Transform* parent = o->GetTransform().GetParent();
            o = parent ? &parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    // Calls the method on every handler of this kind on the object; true when it had one.
    template <class Handler>
    static bool Execute(GameObject* target, PointerEventData& data,
                        void (Handler::*method)(PointerEventData&)) {
        if (target == nullptr) return false;
        Scene& scene = target->GetScene();
        std::vector<Component*> handlers;
        for (auto& c : target->GetComponents())
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr)
                handlers.push_back(c.get());
        for (size_t i = 0; i < handlers.size(); ++i) {
            if (i > 0 && !IsAlive(scene, target)) break;
            if (!handlers[i]->IsActiveAndEnabled()) continue;
            (dynamic_cast<Handler*>(handlers[i])->*method)(data);
        }
        return !handlers.empty();
    }

    // Execute on the nearest handler from start upward; returns the object that handled it.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (Handler::*method)(PointerEventData&)) {
        GameObject* handler = GetEventHandler<Handler>(start);
        if (handler != nullptr) Execute<Handler>(handler, data, method);
        return handler;
    }
};

}  // namespace engine
