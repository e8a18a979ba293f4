/*
 * Stateless lookups in which each step passes null or false on to the next, so a caller can hand
 * FindRoot's result straight to the others without checking it. OfCar only adds the car's position
 * and leaves the projection to OfWorld.
 */
#include "ui/screens/playing/ScreenPlace.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameScene.h"
#include "game/camera/CameraCtrl.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameRoot.h"

namespace CarGame {

GameRoot* ScreenPlace::FindRoot() {
    engine::Scene* scene = GameScene::Get();
    return scene != nullptr ? scene->FindObjectOfType<GameRoot>() : nullptr;
}

bool ScreenPlace::OfWorld(const GameRoot* root, const engine::Vector3& world,
                          const engine::RectTransform& rect, engine::Vector2& out) {
    const engine::Camera* camera =
        root != nullptr && root->m_CameraCtrl != nullptr ? root->m_CameraCtrl->MainCamera : nullptr;
    if (camera == nullptr) return false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // A point level with or behind the camera would still project to x and y values, but
    // meaningless ones, so it is refused before out is written.
    if (screen.z <= 0.0f) return false;
    return rect.ScreenPointToLocal({screen.x, screen.y}, out);
}

bool ScreenPlace::OfCar(const GameRoot* root, const engine::RectTransform& rect, engine::Vector2& out) {
    const CarEntity* car =
        root != nullptr && root->m_CarCtrl != nullptr ? root->m_CarCtrl->m_CurCarEntify : nullptr;
    return car != nullptr && OfWorld(root, car->GetTransform().GetPosition(), rect, out);
}

}  // namespace CarGame
