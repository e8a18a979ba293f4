/*
 * Clears a reused road piece, tints it through a property block and slides it toward negative x
 * while the game runs, until it passes EndPosX.
 */
#include "game/road/ending/EndRoadEntity.h"

#include "engine/core/GameObject.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/LevelClock.h"

namespace CarGame {

void EndRoadEntity::OnInit(const BaseTable* table) {
    (void)table;
    m_Text.clear();
    OnSetColor(engine::Color::White());
}

void EndRoadEntity::DestroyObj() {
    // An inactive piece counts as already put away and is not handed to the pool again.
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

void EndRoadEntity::OnSetColor(const engine::Color& color) {
    m_Color = color;
    m_Block.SetColor(m_ColorPropertyName, color);
    if (m_Rnderer != nullptr) m_Rnderer->SetPropertyBlock(m_Block);
}

void EndRoadEntity::Update() {
    if (!LevelClock::IsBeginGame()) return;
    const float step = LevelClock::RoadStep(*this) * GameDataMgr::Instance()->EndingSpeedOffset();
    GetTransform().Translate({-step, 0.0f, 0.0f});
}

void EndRoadEntity::FixedUpdate() {
    if (!LevelClock::IsBeginGame()) return;
    // The limit itself still stays: with the default, -20.0 is kept and -20.1 goes.
    if (GetTransform().GetLocalPosition().x < EndPosX) DestroyObj();
}

}  // namespace CarGame
