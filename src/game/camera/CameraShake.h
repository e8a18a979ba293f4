// A short shake of the main camera when an obstacle costs a heart. The camera sits on
// its own object under the one the views and the follower move, and the shake is only
// that object's local offset: the views' numbers are never touched, and when the shake
// ends the offset is exactly zero again, so the camera is exactly in its view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace CarGame {

class CameraShake : public engine::Component {
public:
    static constexpr float kSeconds = 0.2f;
    // The largest offset, in road units, along the camera's own right and up axes.
    static constexpr float kAmplitude = 0.07f;

    // Starts (or restarts) the shake.
    void Shake();
    // Handler of OnHeartLostNotify: a hit that leaves hearts shakes; the fatal one
    // leaves the scene still behind the fail screen.
    void OnHeartLostNotify(int heartsLeft);

    bool IsShaking() const { return m_Left > 0.0f; }
    // The offset at a moment of the shake (seconds since it began): two sines of unlike
    // frequencies, damped to nothing at its end.
    static engine::Vector3 OffsetAt(float t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Stop();
    float m_Left = 0.0f;
};

}  // namespace CarGame
