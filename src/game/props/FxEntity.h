// A pooled one-shot particle effect: played where it is asked for, back in its pool as
// soon as the particles of all its systems (its own and its children's) have died.
#pragma once

#include <vector>

#include "engine/core/Color.h"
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
    // The same, with m_Par's particles in color (the systems below keep their own).
    void OnInit(const engine::Vector3& pos, const engine::Color& color);

    // The effect's particle system; found on the object or below it when not set.
    engine::ParticleSystem* m_Par = nullptr;
    // Where the effect stands from the point it is played at: a burst asked for at the
    // car's foot on the road shows at its body, not half under the road.
    engine::Vector3 m_Offset;

protected:
    void Awake() override;

private:
    void OnParticleSystemStopped();

    // m_Par and every system below it, gathered when the effect is made.
    std::vector<engine::ParticleSystem*> m_Systems;
};

}  // namespace CarGame
