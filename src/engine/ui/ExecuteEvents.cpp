/*
 * Compares addresses against the scene's own object list, so the given pointer is never
 * dereferenced and may dangle.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Scene.h"

namespace engine {

bool ExecuteEvents::IsAlive(const Scene& scene, const GameObject* object) {
    if (object == nullptr) return false;
    for (auto& o : scene.GetObjects())
        if (o.get() == object) return !o->IsDestroyed();
    return false;
}

}  // namespace engine
