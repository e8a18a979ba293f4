/*
 * Eases its own object's z toward a target handed over by event, and does so in LateUpdate while
 * GameRoot reports an active run. Outside a run the target is kept but z stays put.
 */
#include "game/camera/CameraFollow.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "foundation/EventManager.h"
#include "game/flow/GameRoot.h"

namespace CarGame {

void CameraFollow::OnEnable() {
    EventManager::OnSetCameraFollow.AddEventHandler(
        Action<engine::Transform*>::Bind(this, &CameraFollow::OnSetCameraFollow));
}

void CameraFollow::OnDisable() {
    EventManager::OnSetCameraFollow.RemoveEventHandler(
        Action<engine::Transform*>::Bind(this, &CameraFollow::OnSetCameraFollow));
}

void CameraFollow::OnSetCameraFollow(engine::Transform* target) {
    if (target == nullptr) {
        engine::Transform& self = GetTransform();
        engine::Vector3 p = self.GetPosition();
        p.z = 0.0f;
        self.SetPosition(p);
    }
    FollowTarget = target;
}

void CameraFollow::LateUpdate() {
    if (FollowTarget == nullptr) return;
    GameRoot* root = GameRoot::Instance();
    if (root == nullptr || !root->IsBeginGame) return;
    // A negative maximum counts as zero, since std::clamp needs its lower bound not to exceed the
    // upper.
    const float limit = std::max(CameraFollowMaxZ, 0.0f);
    const float targetZ = std::clamp(FollowTarget->GetPosition().z, -limit, limit);
    // At speed 5 and 60 frames a second, t is about 0.083 of the gap; frames longer than 0.2 s are
    // capped at 1, so z cannot overshoot.
    const float t = std::clamp(CameraFollowSpeed * GetScene().GetTime().GetDeltaTime(), 0.0f, 1.0f);
    engine::Transform& self = GetTransform();
    engine::Vector3 p = self.GetPosition();
    p.z += (targetZ - p.z) * t;
    self.SetPosition(p);
}

}  // namespace CarGame
