// Steers by itself for the headless runner: toward the earliest note, cup, gold or key
// the car can still reach, and away from obstacles about to arrive. It only chooses a
// target across the road; the simulated finger does the steering.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Scene;
}

namespace CarGame {
class CarEntity;
class PropEntity;
}  // namespace CarGame

namespace sim {

class AutoPilot {
public:
    // Seconds of road ahead that are looked at.
    static constexpr float kHorizon = 2.0f;

    AutoPilot();

    // The position across the road to steer toward now; none leaves the car alone.
    std::optional<float> Target(engine::Scene& scene, const CarGame::CarEntity& car, float lateralSpeed);

private:
    struct Seen {
        float ahead;  // seconds until it reaches the car
        float z;
    };
    struct Candidate {
        float ahead, z;
        uint64_t order;  // its object's creation order: equally near collectibles go by it
    };
    // Whether an obstacle arriving within until seconds meets the car on its way from
    // fromZ to toZ.
    bool Blocked(float fromZ, float toZ, float until, float lateralSpeed) const;

    std::vector<Seen> m_Obstacles;          // this frame's obstacles ahead
    std::vector<Candidate> m_Collectibles;  // this frame's collectibles ahead
    float m_PassSeconds = 0.0f;             // how long an obstacle stays within reach of the car as it passes
};

}  // namespace sim
