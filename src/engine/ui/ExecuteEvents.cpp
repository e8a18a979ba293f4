/*
 * Asks the scene about membership here, since the header only forward-declares Scene.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Scene.h"

namespace engine {

bool ExecuteEvents::IsAlive(const Scene& scene, const GameObject* object) {
    return scene.Contains(object);
}

}  // namespace engine
