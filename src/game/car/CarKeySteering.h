// Steering by keyboard through the same finger path as a drag, so contact and judging
// are those of a touch: a tap of a steering key (KeyBindings) presses a finger on the
// road and drags it until the car stands on the next lane that way, then lifts it; a key
// held past kHoldSeconds keeps the finger sliding at a steady speed until it is
// released. Taps in a row add lanes. Only while the run is active and steerable, and
// never while a text field holds the keyboard.
//
// Runs in LateUpdate, after the car controller has applied this frame's touch, so it
// reads where the car really is; what it posts moves the car in the next frame.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/input/DragFinger.h"

namespace CarGame {

class CarCtrl;
class CarEntity;

class CarKeySteering : public engine::Component {
public:
    // The finger's id, apart from real fingers, the mouse's and the runner's.
    static constexpr int kFingerId = 101;
    // A lane change's speed across the road, road units per second.
    static constexpr float kLaneUnitsPerSecond = 6.0f;
    // A key held this long after its press slides instead.
    static constexpr float kHoldSeconds = 0.25f;
    // The sliding finger's speed, as a share of the screen width per second.
    static constexpr float kSlideSpeed = 0.5f;
    // How far the finger may travel from where it went down, as a share of the screen
    // width, before it lifts and presses again.
    static constexpr float kTravel = 0.3f;
    // Closer than this to the lane, road units, the car is on it.
    static constexpr float kOnLane = 0.005f;

    // The lane centre (road z) next to z in a direction across the road (-1 or +1);
    // none past the last lane.
    static std::optional<float> NextLane(float z, int direction);

    // The lane the car is being moved to, if any.
    std::optional<float> TargetZ() const { return m_Target; }
    bool IsSliding() const { return m_Sliding; }

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Stop();
    CarEntity* SteerableCar() const;

    CarCtrl* m_Ctrl = nullptr;
    std::optional<engine::DragFinger> m_Finger;
    std::optional<float> m_Target;
    int m_HeldDirection = 0;  // the direction across the road of the key last pressed
    float m_HeldTime = 0.0f;
    bool m_Sliding = false;
};

}  // namespace CarGame
