// Spins one wheel of a car model about its local z axis while wheels are on; every car
// in the scene (preview cars included) hears the same on/off broadcast.
#pragma once

#include "engine/core/Component.h"

namespace CarGame {

class WheelsRotation : public engine::Component {
public:
    bool m_IsPlayRotation = false;
    // Degrees per second.
    float m_RotationSpeed = 550.0f;

    // Handler of OnCarWheelsNotify: start (true) or stop turning.
    void OnCarWheelsNotify(bool on);
    void PlayRotation() { m_IsPlayRotation = true; }
    void StopRotation() { m_IsPlayRotation = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The turn so far, kept apart from the transform so it never drifts through
    // repeated Euler conversions.
    float m_Angle = 0.0f;
    bool m_AngleRead = false;
};

}  // namespace CarGame
