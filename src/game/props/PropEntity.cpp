/*
 * Carries a chart prop from placement to its return to the pool. OnInit resets a reused object
 * from its row, Update slides it toward the car, and close to the car it broadcasts a contact
 * request with its reach. A touch comes back by id to OnPropCollidedNotify, which pays the reward,
 * returns the prop and then runs the overridable OnPropCollided. m_IsCollision ties the steps
 * together: it stops further requests and tells DestroyObj whether the prop was missed.
 */
#include "game/props/PropEntity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/Saturating.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/LevelClock.h"
#include "game/fx/WorldFxCtrl.h"
#include "game/props/PropFeedback.h"
#include "game/props/PropLanes.h"
#include "game/props/SweptContact.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {
using NoteType = GlobalEnum::NoteType;
using Sound = GlobalEnum::EffectAudioType;

constexpr int kNoteScore = 5;
constexpr int kCupScore = 50;
constexpr int kGoldScore = 50;

// Looked up on the first call and kept, so the shader system is not asked during static
// initialisation.
int ColorId() {
    static const int id = engine::ShaderProperty::ToId(PropEntity::kColorPropertyName);
    return id;
}
int SpecularId() {
    static const int id = engine::ShaderProperty::ToId(PropEntity::kSpecularPropertyName);
    return id;
}
int EmissionId() {
    static const int id = engine::ShaderProperty::ToId(PropEntity::kEmissionColorPropertyName);
    return id;
}

void AddScore(GameDataMgr& data, int points) {
    data.OnChangeGameTotalScoreNum(Saturating::Add(data.GameTotalScoreNum(), points));
}
}  // namespace

namespace {
const CarEntity* LevelCar() {
    const GameRoot* root = GameRoot::Instance();
    const CarCtrl* cars = root != nullptr ? root->m_CarCtrl : nullptr;
    return cars != nullptr ? cars->m_CurCarEntify : nullptr;
}
}  // namespace

// Compares x alone, since props travel toward lower x. An equal x still counts as ahead.
bool PropEntity::IsBehindCar() const {
    const CarEntity* car = LevelCar();
    return car != nullptr && GetTransform().GetPosition().x < car->GetTransform().GetPosition().x;
}

// The stretch left after contact divided by the road speed gives the time since the touch. For a
// stretch of 0.4, contact at fraction 0.25 and speed 6, that is 0.75 * 0.4 / 6 = 0.05 s.
double PropEntity::TouchSecondsAgo() const {
    const CarEntity* car = LevelCar();
    const float speed = GameDataMgr::Instance()->MoveSpeed();
    // The negated comparison also catches a NaN speed, besides the zero that would break the
    // division.
    if (car == nullptr || !(speed > 0.0f)) return 0.0;
    const engine::Vector3 now = GetTransform().GetPosition();
    const float along = SweptContactFraction(m_LastPosition, now, car->GetTransform().GetPosition(), m_Dis);
    return (1.0 - along) * engine::Vector3::Distance(m_LastPosition, now) / speed;
}

int PropEntity::LastChartId() {
    return GameDataMgr::Instance()->LastChartId();
}

// OnDisable must remove these same two bindings, or a disabled prop would go on reacting to
// touches and revives.
void PropEntity::OnEnable() {
    EventManager::OnPropCollidedNotify.AddEventHandler(
        Action<int>::Bind(this, &PropEntity::OnPropCollidedNotify));
    EventManager::OnReviveNotify.AddEventHandler(Action<>::Bind(this, &PropEntity::OnReviveNotify));
}

void PropEntity::OnDisable() {
    EventManager::OnPropCollidedNotify.RemoveEventHandler(
        Action<int>::Bind(this, &PropEntity::OnPropCollidedNotify));
    EventManager::OnReviveNotify.RemoveEventHandler(Action<>::Bind(this, &PropEntity::OnReviveNotify));
}

void PropEntity::OnInit(const MusicScore& row) {
    BaseTable key;
    key.id = row.ID;
    Entity::OnInit(&key);
    // Reach and interval return to their defaults first: the switch below sets them for some kinds
    // only, and a reused object would keep old values.
    m_Dis = kReach;
    Interval = 0.0f;
    m_Score = row;
    Id = row.ID;

    engine::Transform& t = GetTransform();
    engine::Vector3 pos = t.GetPosition();
    engine::Vector3 scale = t.GetLocalScale();
    pos.x = GameDataMgr::Instance()->GetPosX(row.st);
    pos.y = static_cast<float>(row.y);
    const float length = std::max(0, row.et - row.st) / GameConfig::MillisecondsToSeconds;
    switch (NoteType()) {
        case NoteType::CommonNote:
        case NoteType::RedObstacles:
        case NoteType::Cup:
        case NoteType::Gold:
        case NoteType::Keys:
            pos.z = PropLanes::GetPosZ(row.l);
            break;
        // These stand in the middle whatever the row's lane, and keep the object's own scale and
        // the default reach.
        case NoteType::OneChangeCar:
        case NoteType::OneChangeCarColor:
            pos.z = 0.0f;
            break;
        case NoteType::DivingPlatform:
            pos.z = PropLanes::GetDivingPlatformPosZ(row.l);
            Interval = length;
            pos.x += GameConfig::DivingPlatformLen;
            break;
        case NoteType::RoadBreak:
            Interval = length;
            break;
        case NoteType::SpeedUp:
        case NoteType::SlowDown:
        case NoteType::SpeedUpMultiply:
        case NoteType::SlowDownDivide:
        case NoteType::TwoChangeCar:
        case NoteType::TwoChangeCarColor: {
            // The lane sets both place and size: lane 2 gives z -1 at scale 1, lane 3 gives z 0 at
            // scale 2.
            pos.z = PropLanes::GetDoorPosZ(row.l);
            const float s = PropLanes::GetDoorScale(row.l);
            scale = {s, s, s};
            m_Dis = kDoorReach;
            break;
        }
        default:
            break;  // an unknown kind keeps the object's z and size
    }
    t.SetPosition(pos);
    t.SetLocalScale(scale);
    // Start and end of the sweep agree until the first Update, so a position from an earlier use
    // cannot pass for a stretch moved.
    m_LastPosition = pos;
    m_IsCollision = false;
    ApplyLooks();
}

void PropEntity::ApplyLooks() {
    if (m_Rnderer == nullptr) return;
    m_Block.Clear();
    m_Block.SetColor(ColorId(), m_Color);
    m_Block.SetColor(SpecularId(), m_SpecularColor);
    m_Block.SetColor(EmissionId(), m_EmissionColor);
    m_Rnderer->SetPropertyBlock(m_Block);
}

void PropEntity::PrepareLooks() {
    ApplyLooks();
}

void PropEntity::Update() {
    GameRoot* root = GameRoot::Instance();
    if (root == nullptr || !root->IsBeginGame) return;
    engine::Transform& t = GetTransform();
    m_LastPosition = t.GetPosition();
    const float step = LevelClock::RoadStep(*this);
    t.Translate(t.GetLocalRotation() * engine::Vector3{-step, 0.0f, 0.0f});
    const float x = t.GetPosition().x;
    // The test comes first, so a prop that sweeps past the car and beyond the put-away
    // line in one frame is still judged.
    if (x <= kCollisionPosX) OnPropCollisionNotify();
    // The request above can lead to a touch that has already returned the prop.
    if (!IsOut()) return;
    if (x <= kDestroyPosX) DestroyObj();
}

void PropEntity::OnPropCollisionNotify() {
    if (m_IsCollision) return;
    EventManager::OnPropCollisionNotify.BroadCastEvent(this, m_Dis);
}

void PropEntity::OnPropCollidedNotify(int obj) {
    if (obj != Id) {
        // Only an ending platform's touch makes other props react: the other ending
        // platforms and every chart prop still ahead of the car. A prop the car has
        // passed stays as it was (a door behind the car must not change the body that
        // is taking the final jump).
        const int lastId = LastChartId();
        // With a last row ID of 120, prop 90 stops here for a touch of prop 80 but goes on for a
        // touch of platform 121.
        if (obj <= lastId) return;
        if (Id <= lastId && IsBehindCar()) return;
    }
    // Set before DestroyObj runs below; otherwise a touched note would reset the combe count and a
    // touched cup would be counted twice.
    m_IsCollision = true;
    // A touch of this prop sounds from its moment within the frame; one made by an
    // ending platform's, from now.
    const double ago = obj == Id ? TouchSecondsAgo() : 0.0;
    GameDataMgr& data = *GameDataMgr::Instance();
    switch (NoteType()) {
        case NoteType::Cup:
            data.OnChangeGameCupNum(Saturating::Add(data.GameCupNum(), 1));
            AddScore(data, kCupScore);
            PropFeedback::PlaySoundAsOf(Sound::Collect, ago);
            break;
        case NoteType::Keys: {
            PlayerDataMgr& player = *PlayerDataMgr::Instance();
            player.OnChangeHasKeysNum(Saturating::Add(player.HasKeysNum(), 1));
            PropFeedback::PlaySoundAsOf(Sound::Collect, ago);
            break;
        }
        case NoteType::CommonNote:
            AddScore(data, kNoteScore);
            PropFeedback::PlaySoundAsOf(Sound::Note, ago);
            PropFeedback::VibrateIfOn();
            break;
        case NoteType::Gold:
            data.OnAddGoldNum(Saturating::Add(data.GoldNum(), 1));
            AddScore(data, kGoldScore);
            PropFeedback::PlaySoundAsOf(Sound::Gold, ago);
            break;
        default:
            break;
    }
    if (obj == Id) WorldFxCtrl::OnPropTouched(*this);
    // A platform stays on the road under the car.
    if (NoteType() != NoteType::DivingPlatform) DestroyObj();
    // Runs after DestroyObj, so an override may read what OnInit stored but should not count on
    // the prop still being on the road.
    OnPropCollided();
}

void PropEntity::OnPropCollided() {
    if (NoteType() != NoteType::CommonNote) return;
    EventManager::OnCommonNoteCollidedNotify.BroadCastEvent();
    if (m_Score.b == 1) EventManager::OnCreateRoadLightNotify.BroadCastEvent();
}

void PropEntity::DestroyObj() {
    if (!IsOut()) return;
    // A missed note resets the combe count, also when a revive clears it. A passed cup still
    // counts one, but without the points a touch pays.
    if (!m_IsCollision) {
        GameDataMgr& data = *GameDataMgr::Instance();
        if (NoteType() == NoteType::CommonNote) data.OnChangeGameCombeNum(0);
        if (NoteType() == NoteType::Cup) data.OnChangeGameCupNum(Saturating::Add(data.GameCupNum(), 1));
    }
    Entity::DestroyObj();
}

// Cups, keys and ending platforms stay. With GameTimer at 10, other props whose rows start at 13 s
// or earlier go, including those already due. Without a root the clock counts as 0.
void PropEntity::OnReviveNotify() {
    if (NoteType() == NoteType::Cup || NoteType() == NoteType::Keys) return;
    if (Id > LastChartId()) return;
    GameRoot* root = GameRoot::Instance();
    const float clock = root != nullptr ? root->GameTimer : 0.0f;
    if (static_cast<float>(m_Score.st) / GameConfig::MillisecondsToSeconds <= clock + kReviveClearSeconds)
        DestroyObj();
}

}  // namespace CarGame
