/*
 * Shifts a pooled road segment along x by the negated road step each frame, and compares its local
 * x with EndPosX in the fixed step. Past that line the segment either asks to be recycled through
 * OnResetRoadNotify or, once the ending has set m_NotRoll, goes back to its pool. It listens for
 * events only while enabled.
 */
#include "game/road/RoadEntity.h"

#include "engine/core/GameObject.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/LevelClock.h"

namespace CarGame {

void RoadEntity::OnInit(const BaseTable* table) {
    (void)table;
    // A reused segment may still carry the flag of an earlier ending, and it heard no colour
    // changes while disabled, so both are brought up to date here.
    m_NotRoll = false;
    m_Block.Clear();
    OnChangeColorNotify();
    EndPosX = m_EndPosX;
}

void RoadEntity::DestroyObj() {
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

void RoadEntity::OnChangeColorNotify() {
    // A negative index turns into a huge size_t, so the one test below rejects it along with
    // indexes past the list.
    const size_t index = static_cast<size_t>(GameDataMgr::Instance()->ChangeColorIndex());
    if (index >= m_TexList.size() || m_Rnderer == nullptr) return;
    m_Block.SetTexture(m_ColorPropertyName, m_TexList[index]);
    m_Block.SetTexture(m_ColorPropertyNameOne, m_TexList[index]);
    m_Rnderer->SetPropertyBlock(m_Block);
}

void RoadEntity::OnEnable() {
    EventManager::OnChangeColorNotify.AddEventHandler(Action<>::Bind(this, &RoadEntity::OnChangeColorNotify));
    EventManager::OnCreateEndingNotify.AddEventHandler(
        Action<>::Bind(this, &RoadEntity::OnCreateEndingNotify));
}

void RoadEntity::OnDisable() {
    EventManager::OnChangeColorNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadEntity::OnChangeColorNotify));
    EventManager::OnCreateEndingNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadEntity::OnCreateEndingNotify));
}

void RoadEntity::Update() {
    if (!LevelClock::IsBeginGame()) return;
    GetTransform().Translate({-LevelClock::RoadStep(*this), 0.0f, 0.0f});
}

void RoadEntity::FixedUpdate() {
    if (!LevelClock::IsBeginGame()) return;
    if (GetTransform().GetLocalPosition().x >= EndPosX) return;
    if (m_NotRoll)
        DestroyObj();
    else
        EventManager::OnResetRoadNotify.BroadCastEvent(this);
}

}  // namespace CarGame
