// Switches its own object off when the particle system on it has finished by itself.
#pragma once

#include "engine/core/Component.h"

namespace CarGame {

class ParticleSystemEvents : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace CarGame
