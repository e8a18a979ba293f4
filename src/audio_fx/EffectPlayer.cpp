/*
 * Shows an effect by activating its object, giving its systems the caller's sorting order and, for
 * a one-shot play, rewinding and starting each one.
 */
#include "audio_fx/EffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace CarGame {

void EffectPlayer::OnPlay(int orderLayer, const engine::Vector3& pos, bool isLoop) {
    GetGameObject().SetActive(true);
    OnChangePos(pos);
    Play(orderLayer, isLoop);
}

void EffectPlayer::OnPlay(int orderLayer, bool isLoop) {
    // The object stays at its last position, unlike in the overload that takes one.
    GetGameObject().SetActive(true);
    Play(orderLayer, isLoop);
}

void EffectPlayer::Play(int orderLayer, bool isLoop) {
    for (engine::ParticleSystem* system : m_ParticleList) {
        if (system == nullptr) continue;
        if (auto* renderer = system->GetGameObject().GetComponent<engine::ParticleSystemRenderer>())
            renderer->sortingOrder = orderLayer;
        // With isLoop set only the sorting changes, so systems that are already running keep their
        // particles and their time.
        if (!isLoop) {
            // Each system of the list is restarted by itself: the list names them all.
            system->Simulate(0.0f, false, true);
            system->Play(false);
        }
    }
}

void EffectPlayer::OnStop() {
    GetGameObject().SetActive(false);
}

void EffectPlayer::OnChangePos(const engine::Vector3& pos) {
    GetGameObject().GetTransform().SetPosition(pos);
}

}  // namespace CarGame
