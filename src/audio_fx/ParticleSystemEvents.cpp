/*
 * Hooks the stop event of the particle system on the same object to deactivate that object;
 * without a particle system it does nothing.
 */
#include "audio_fx/ParticleSystemEvents.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace CarGame {

void ParticleSystemEvents::Awake() {
    auto* system = GetGameObject().GetComponent<engine::ParticleSystem>();
    if (system == nullptr) return;
    system->main.stopAction = engine::ParticleSystemStopAction::Callback;
    system->onStopped = [this](engine::ParticleSystem&) { GetGameObject().SetActive(false); };
}

}  // namespace CarGame
