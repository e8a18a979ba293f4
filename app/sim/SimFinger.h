// The runner's simulated finger: pressed on the road where no control takes pointer
// events, it drags the car toward a target across the road through the real touch path,
// never faster than a set number of road units per second. Posts nothing to the heap.
#pragma once

#include <optional>

#include "engine/input/DragFinger.h"

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace CarGame {
class CarEntity;
}

namespace sim {

class SimFinger {
public:
    static constexpr float kMaxUnitsPerSecond = 12.0f;
    static constexpr int kFingerId = 7;

    explicit SimFinger(engine::Scene& scene);

    // Called before each frame: with a target, presses (or keeps pressing) and moves this
    // frame's share toward it; without one, lifts. car is the car being driven.
    void Steer(std::optional<float> targetZ, const CarGame::CarEntity* car, float frameTime);
    void Lift();
    bool IsDown() const { return m_Finger.IsDown(); }

private:
    engine::Input* m_Input;
    // Pressed in the middle of the screen's lower half, where the road is.
    engine::DragFinger m_Finger;
};

}  // namespace sim
