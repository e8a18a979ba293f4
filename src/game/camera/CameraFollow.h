// Keeps the camera level with the car across the road: while a run is active the
// follower eases its z toward the target's z, held within ±CameraFollowMaxZ so that at
// the road's edges the camera stops short and the road's far side stays in view.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace CarGame {

class CameraFollow : public engine::Component {
public:
    // The car's lanes reach z = ±1.4; stopping at ±1 keeps the camera inside the road
    // while still showing which side the car is on.
    static constexpr float kDefaultMaxZ = 1.0f;
    // Fraction of the gap closed per second (times the frame time): about a fifth of a
    // second to catch up, smooth enough to hide the car's frame-by-frame steering.
    static constexpr float kDefaultSpeed = 5.0f;

    // Used, not owned; none: not following.
    engine::Transform* FollowTarget = nullptr;
    float CameraFollowMaxZ = kDefaultMaxZ;
    float CameraFollowSpeed = kDefaultSpeed;

    // Handler of OnSetCameraFollow. Clearing the target also snaps the follower to z = 0.
    void OnSetCameraFollow(engine::Transform* target);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After Update, so the camera sees where the car was moved this frame.
    void LateUpdate() override;
};

}  // namespace CarGame
