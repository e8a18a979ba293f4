// The finish's celebration over the stage: confetti drifting down and fireworks bursting
// above it. The car controller switches it on when the car lands on the stage (one of
// its fireworks); it stands where the car landed and switches itself off once its last
// particle has fallen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace CarGame {

class StageConfetti : public engine::Component {
public:
    // From the landed car to the middle of the celebration.
    static constexpr float kAheadOfCar = 2.5f;

    // Makes the celebration object, switched off, under parent.
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent);

    bool IsPlaying() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> m_Systems;
    bool m_Started = false;
};

}  // namespace CarGame
