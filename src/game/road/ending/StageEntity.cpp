/*
 * Moves the finishing stage while the game runs and switches its animator from idle to the end
 * state on the end-game event. It is registered for that event only while enabled, so OnEnable and
 * OnDisable must stay paired.
 */
#include "game/road/ending/StageEntity.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/LevelClock.h"

namespace CarGame {

void StageEntity::OnInit(const BaseTable* table) {
    (void)table;
    // A reused stage may still be in its end state from the last run.
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->Play(kIdleState, 0.0f);
}

void StageEntity::DestroyObj() {
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

void StageEntity::OnEndGame() {
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->Play(kEndState, 0.0f);
}

void StageEntity::OnEnable() {
    EventManager::OnEndGame.AddEventHandler(Action<>::Bind(this, &StageEntity::OnEndGame));
}

void StageEntity::OnDisable() {
    EventManager::OnEndGame.RemoveEventHandler(Action<>::Bind(this, &StageEntity::OnEndGame));
}

void StageEntity::Update() {
    if (!LevelClock::IsBeginGame()) return;
    // Same formula as in EndRoadEntity; changing only one would let the stage drift against the
    // road pieces.
    const float step = LevelClock::RoadStep(*this) * GameDataMgr::Instance()->EndingSpeedOffset();
    GetTransform().Translate({-step, 0.0f, 0.0f});
}

}  // namespace CarGame
