/*
 * Plays a pooled particle effect and hands its object back when the particles are gone. Awake
 * hooks the stop callback of the systems it gathers, OnInit places and restarts the effect, and
 * the callbacks decide when it is over.
 */
#include "game/props/FxEntity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ObjectPoolMgr.h"

namespace CarGame {

void FxEntity::Awake() {
    if (m_Par == nullptr) m_Par = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    if (m_Par == nullptr) return;
    m_Par->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(m_Systems, true);
    for (engine::ParticleSystem* ps : m_Systems) {
        // Waking the object must not start the effect before OnInit has placed it.
        ps->main.playOnAwake = false;
        ps->main.stopAction = engine::ParticleSystemStopAction::Callback;
        ps->onStopped = [this](engine::ParticleSystem&) { OnParticleSystemStopped(); };
    }
}

void FxEntity::OnInit(const engine::Vector3& pos) {
    if (m_Par == nullptr) return;
    m_Par->GetTransform().SetPosition(pos + m_Offset);
    m_Par->Simulate(0.0f, true, true);
    m_Par->Play();
}

void FxEntity::OnInit(const engine::Vector3& pos, const engine::Color& color) {
    // Set before playing, because particles take their start colour when they are emitted.
    if (m_Par != nullptr) m_Par->main.startColor = color;
    OnInit(pos);
}

void FxEntity::OnParticleSystemStopped() {
    // Several systems can report a stop; once the object is inactive, a late report must not
    // return it again.
    if (!GetGameObject().ActiveSelf()) return;
    // The effect is over when the last of its systems has finished.
    if (std::any_of(m_Systems.begin(), m_Systems.end(),
                    [](const engine::ParticleSystem* ps) { return ps->IsAlive(); }))
        return;
    if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance())
        pool->ReturnObjectToPool(&GetGameObject());
    else
        GetGameObject().SetActive(false);
}

}  // namespace CarGame
