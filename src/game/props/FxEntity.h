// A pooled one-shot particle effect: played where it is asked for, back in its pool as
// soon as its particles have died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
}

namespace CarGame {

class FxEntity : public engine::Component {
public:
    // Moves the effect to pos and plays it from its start.
    void OnInit(const engine::Vector3& pos);

    // The effect's particle system; found on the object or below it when not set.
    engine::ParticleSystem* m_Par = nullptr;

protected:
    void Awake() override;

private:
    void OnParticleSystemStopped();
};

}  // namespace CarGame
