/*
 * Sweeps a pooled light along x from a repeating timer task instead of Update. OnInit starts the
 * task and tints the light; OnMove advances it, triggers the level's colour change on the way and
 * ends the sweep at EndPosX. DestroyObj removes the task and returns the object to its pool, also
 * when the stage is announced.
 */
#include "game/road/RoadLightEntity.h"

#include "engine/core/GameObject.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/TimeMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/LevelClock.h"

namespace CarGame {

void RoadLightEntity::OnInit(const BaseTable* table) {
    (void)table;
    m_Block.Clear();
    m_IsChangeColor = false;
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kMoveInterval, true, Action<>::Bind(this, &RoadLightEntity::OnMove), true);
    if (!LightColorList.empty()) {
        // The light wears the colour after the current one, wrapping at the end: with three
        // colours, index 2 gives 3, which becomes 0.
        size_t index = static_cast<size_t>(GameDataMgr::Instance()->ChangeColorIndex() + 1);
        if (index >= LightColorList.size()) index = 0;
        m_Block.SetColor(m_MatPropertyName, LightColorList[index]);
        if (m_Render != nullptr) m_Render->SetPropertyBlock(m_Block);
    }
}

void RoadLightEntity::PrepareBlock() {
    m_Block.SetColor(m_MatPropertyName, LightColorList.empty() ? engine::Color::White() : LightColorList[0]);
    if (m_Render != nullptr) m_Render->SetPropertyBlock(m_Block);
    m_Block.Clear();
}

void RoadLightEntity::DestroyObj() {
    m_IsChangeColor = false;
    // The task is removed before the active check, so a light that is already inactive still stops
    // being moved.
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(Action<>::Bind(this, &RoadLightEntity::OnMove));
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

void RoadLightEntity::OnMove() {
    const float step = GameDataMgr::Instance()->MoveSpeed() * MoveSpeedOffset * LevelClock::DeltaTime(*this);
    GetTransform().Translate({step, 0.0f, 0.0f});
    const float x = GetTransform().GetLocalPosition().x;
    // The flag keeps this to one change per sweep, since x stays past the line on later moves.
    if (!m_IsChangeColor && x >= ChangeColorPosX) {
        m_IsChangeColor = true;
        GameDataMgr::Instance()->OnChangeColorIndex();
    }
    if (x >= EndPosX) DestroyObj();
}

void RoadLightEntity::OnEnable() {
    EventManager::OnCreateStageNotify.AddEventHandler(
        Action<>::Bind(this, &RoadLightEntity::OnCreateStageNotify));
}

void RoadLightEntity::OnDisable() {
    EventManager::OnCreateStageNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadLightEntity::OnCreateStageNotify));
}

}  // namespace CarGame
