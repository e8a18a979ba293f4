#include "game/props/FxEntity.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ObjectPoolMgr.h"

namespace CarGame {

void FxEntity::Awake() {
    if (m_Par == nullptr) m_Par = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    if (m_Par == nullptr) return;
    m_Par->main.playOnAwake = false;
    m_Par->main.stopAction = engine::ParticleSystemStopAction::Callback;
    m_Par->onStopped = [this](engine::ParticleSystem&) { OnParticleSystemStopped(); };
}

void FxEntity::OnInit(const engine::Vector3& pos) {
    if (m_Par == nullptr) return;
    m_Par->GetTransform().SetPosition(pos);
    m_Par->Simulate(0.0f, true, true);
    m_Par->Play();
}

void FxEntity::OnParticleSystemStopped() {
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance())
        pool->ReturnObjectToPool(&GetGameObject());
    else
        GetGameObject().SetActive(false);
}

}  // namespace CarGame
