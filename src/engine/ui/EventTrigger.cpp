#include "engine/ui/EventTrigger.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

void EventTrigger::AddTrigger(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
    for (auto& e : triggers)
        if (e.eventID == type) {
            e.callback.AddListener(std::move(callback));
            return;
        }
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    triggers.push_back(std::move(entry));
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& data) {
    // By index and re-checked: a callback may add entries and move the vector, which
    // Invoke survives because it runs from its own copy of the listeners.
    // A callback may also destroy this object at once: then stop.
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        triggers[i].callback.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, data);
        if (!ExecuteEvents::IsAlive(scene, self)) return;
    }
}

}  // namespace engine
