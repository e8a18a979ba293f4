/*
 * Slides a smashable board toward the car while a run is active and breaks it once its x has come
 * down to kBoomPosX. The break starts a timer that puts the board away, and FixedUpdate does the
 * same for a board that gets past EndPosX. Both routes end in DestroyObj, which cancels the timer
 * before the base class takes over.
 */
#include "game/props/BrokenEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/TimeMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/LevelClock.h"
#include "game/props/PropFeedback.h"

namespace CarGame {

namespace {
bool RunActive() {
    GameRoot* root = GameRoot::Instance();
    return root != nullptr && root->IsBeginGame;
}
}  // namespace

void BrokenEntity::OnInit(const BaseTable* table) {
    Entity::OnInit(table);
    // A reused board still carries the true left by its last break; Boom would return at once if
    // it stayed.
    m_IsBool = false;
    PlayAnim(kEmptyAnim);
    if (m_Animtor != nullptr) m_Animtor->SetEnabled(false);
}

void BrokenEntity::Update() {
    if (!RunActive()) return;
    GameDataMgr& data = *GameDataMgr::Instance();
    const float step = LevelClock::RoadStep(*this) * data.EndingSpeedOffset();
    engine::Transform& t = GetTransform();
    t.Translate(t.GetLocalRotation() * engine::Vector3{-step, 0.0f, 0.0f});
    // This holds on later frames too while the broken board keeps moving, so Boom relies on
    // m_IsBool to act once.
    if (t.GetPosition().x <= kBoomPosX) Boom();
}

void BrokenEntity::FixedUpdate() {
    if (!RunActive()) return;
    if (GetTransform().GetPosition().x < EndPosX) DestroyObj();
}

void BrokenEntity::Boom() {
    if (m_IsBool) return;
    m_IsBool = true;
    OnSetText({});
    // OnInit left the animator off, so it has to be on before the break animation is played.
    if (m_Animtor != nullptr) m_Animtor->SetEnabled(true);
    PlayAnim(kBoomAnim);
    PropFeedback::PlaySound(GlobalEnum::EffectAudioType::Boom);
    EventManager::OnBoomNotify.BroadCastEvent();
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kPutAwayDelay, false, Action<>::Bind(this, &BrokenEntity::OnBoomEnd), false);
}

void BrokenEntity::OnBoomEnd() {
    DestroyObj();
}

void BrokenEntity::DestroyObj() {
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(Action<>::Bind(this, &BrokenEntity::OnBoomEnd));
    Entity::DestroyObj();
}

void BrokenEntity::OnSetText(std::string_view txt) {
    if (m_Text != nullptr) m_Text->text.assign(txt.data(), txt.size());
}

void BrokenEntity::PlayAnim(std::string_view name) {
    if (m_Animtor == nullptr) return;
    const int hash = engine::Animator::StringToHash(name);
    if (m_Animtor->HasState(hash)) m_Animtor->Play(hash, 0.0f);
}

}  // namespace CarGame
