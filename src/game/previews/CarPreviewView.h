// The object tree every car preview is built on (the song list's car, the car store's
// turntable, the settlement's car): a view object, the "CarParent" the car is put under,
// and the "RtCamera" looking at it slightly from above and drawing into a render texture
// before the screen shows it, over a clear background.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace CarGame {

struct CarPreviewView {
    engine::GameObject* view = nullptr;
    engine::Transform* carParent = nullptr;
    engine::Camera* camera = nullptr;

    // The view named name under parent at viewPosition, its camera at cameraPosition
    // (in the view's space) seeing only the layers of cullingMask.
    static CarPreviewView Build(engine::Transform& parent, const std::string& name,
                                const engine::Vector3& viewPosition, const engine::Vector3& cameraPosition,
                                uint32_t cullingMask);
};

}  // namespace CarGame
