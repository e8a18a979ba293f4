/*
 * Turns a heart lost with hearts still left into a 0.2 second shake: the event only refills the
 * time left, and LateUpdate counts it down and writes the matching local offset.
 */
#include "game/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "foundation/EventManager.h"

namespace CarGame {

namespace {
constexpr float kTwoPi = 6.2831853f;
// Unlike and not multiples of each other, so the shake does not trace a line.
constexpr float kSideHz = 29.0f;
constexpr float kUpHz = 21.0f;
}  // namespace

void CameraShake::OnEnable() {
    EventManager::OnHeartLostNotify.AddEventHandler(Action<int>::Bind(this, &CameraShake::OnHeartLostNotify));
}

void CameraShake::OnDisable() {
    EventManager::OnHeartLostNotify.RemoveEventHandler(
        Action<int>::Bind(this, &CameraShake::OnHeartLostNotify));
    // A shake cut short here must not leave the camera off its place.
    Stop();
}

void CameraShake::OnHeartLostNotify(int heartsLeft) {
    if (heartsLeft > 0) Shake();
}

void CameraShake::Shake() {
    m_Left = kSeconds;
}

engine::Vector3 CameraShake::OffsetAt(float t) {
    // At t = 0.1 left is 0.5, so damp is 0.07 * 0.25 = 0.0175; the clamp gives 0 for any t past
    // the end.
    const float left = std::clamp(1.0f - t / kSeconds, 0.0f, 1.0f);
    const float damp = kAmplitude * left * left;
    return {damp * std::sin(kTwoPi * kSideHz * t), damp * std::sin(kTwoPi * kUpHz * t + 1.0f), 0.0f};
}

void CameraShake::Stop() {
    m_Left = 0.0f;
    GetTransform().SetLocalPosition(engine::Vector3::Zero());
}

void CameraShake::LateUpdate() {
    if (m_Left <= 0.0f) return;
    m_Left -= GetScene().GetTime().GetDeltaTime();
    if (m_Left <= 0.0f) {
        Stop();
        return;
    }
    GetTransform().SetLocalPosition(OffsetAt(kSeconds - m_Left));
}

}  // namespace CarGame
