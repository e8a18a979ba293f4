/*
 * Moves the player's car, judges what it touches on the road, flies it off platforms and keeps its
 * effects and colours in step. Touch input slides the car across the road, while prop contacts
 * arrive as events and are judged against the car's position; a hit changes the shared game data,
 * broadcasts events or starts a flight. Every flight goes through one tween sequence whose
 * callbacks set the jump animation and finish in a platform landing or the ending. The car hears
 * some of its own broadcasts, which is how a flight turns the speed-up effects on and off. Cars
 * are pooled, so OnInit must reset each one before use and DestroyObj must stop its tweens and
 * timers.
 */
#include "game/car/CarEntity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/Saturating.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarSeams.h"
#include "game/car/CarTemplates.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "game/props/SweptContact.h"

namespace CarGame {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Both delays are timer waits counted from the moment the final jump lands, not from its start.
constexpr float kLandingSoundDelay = 0.65f;
constexpr float kCloseToSettlementDelay = 2.5f;
constexpr float kEndingTurnTime = 0.5f;
// Rise and fall add up to 1 second, the same 1.0 that StartFinalJump takes off the hold time.
// Changing either one alone changes the total length of the final jump.
constexpr float kEndingRiseTime = 0.5f;
constexpr float kEndingFallTime = 0.5f;
constexpr float kEndingExtraHeight = 0.5f;
constexpr float kEndingCameraSpeedUp = 0.5f;
constexpr float kEndingSpeedOffset = 2.0f;
constexpr int kObstacleScoreLoss = 100;
constexpr int kCommonNoteScore = 5;
// The three effect offsets are added to the car's world position at the moment of the broadcast,
// so each effect starts ahead of the car along x.
const Vector3 kNoteFxOffset{1.5f, 0.0f, 0.0f};
const Vector3 kDieFxOffset{1.75f, -0.2f, 0.0f};
const Vector3 kBoomFxOffset{1.7f, 0.1f, 0.0f};
// Local position of m_Temp outside the ending; the final jump moves it to zero and OnInit brings
// it back here.
const Vector3 kTempInitPos{-0.5f, 0.0f, 0.0f};

// For unit quaternions this is the cosine of half the angle between the two rotations.
float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quaternion Lerp(const Quaternion& a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation, so a negative dot product only means the blend would go the
    // long way round; negating one end picks the short way.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
}

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sinTheta approach zero, and the divisions below would lose
    // precision or divide by zero. The limit is a theta of about 1.8 degrees, where the linear
    // blend is practically the same.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    // The weights keep the turning speed even over t. With theta at 60 degrees and t = 0.5 both
    // are sin 30 / sin 60, about 0.577.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

// Returns 0 to 15, or -1 for a character that is no hex digit, which ParseTableColor uses to
// reject the whole colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A table colour: six (RRGGBB) or eight (RRGGBBAA) hex digits, without the "#".
std::optional<engine::Color> ParseTableColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1, so a six-digit colour, which fills only three channels, comes out opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make one channel from 0 to 1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is
        // about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

void LogBadColor(const CarColorTable& table, std::string_view value) {
    Tools::Debug(GlobalEnum::DebugColor::Red,
                 "颜色解析失败：" + std::to_string(table.id) + " #" + std::string(value));
}

// Switches the component's whole game object, not just the component. A null component is ignored,
// so optional effects need no check at the call.
void SetObjectActive(engine::Component* c, bool on) {
    if (c != nullptr) c->GetGameObject().SetActive(on);
}

}  // namespace

// The speeds are read once per object, so a later change in the game data does not reach a car
// that already exists. GameDataMgr must exist before any car is constructed.
CarEntity::CarEntity() {
    const GameDataMgr* data = GameDataMgr::Instance();
    m_MoveSpeed = data->CarMoveSpeed();
    m_RotationSpeed = data->CarRotationSpeed();
    m_ReturnSpeed = data->CarReturnSpeed();
}

// Each handler added here needs its matching removal in OnDisable. Starting and regaining the game
// share OnBeginGame, while an application pause and a failed game share OnRunHeld.
void CarEntity::OnEnable() {
    EventManager::OnPropCollisionNotify.AddEventHandler(
        Action<PropEntity*, float>::Bind(this, &CarEntity::OnPropCollisionNotify));
    EventManager::OnCarSpeedUpNotify.AddEventHandler(
        Action<float>::Bind(this, &CarEntity::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.AddEventHandler(
        Action<float>::Bind(this, &CarEntity::OnCarSpeedUpEndNotify));
    EventManager::OnChangeCarSpeedNotify.AddEventHandler(
        Action<>::Bind(this, &CarEntity::OnChangeCarSpeedNotify));
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &CarEntity::OnBeginGame));
    EventManager::OnRegainGameNotify.AddEventHandler(Action<>::Bind(this, &CarEntity::OnBeginGame));
    EventManager::OnReviveNotify.AddEventHandler(Action<>::Bind(this, &CarEntity::OnReviveNotify));
    EventManager::OnBoomNotify.AddEventHandler(Action<>::Bind(this, &CarEntity::OnBoomNotify));
    EventManager::OnCarUiSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &CarEntity::OnCarUiSpeedUpNotify));
    EventManager::OnDoorChangeCarSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &CarEntity::OnDoorChangeCarSpeedNotify));
    EventManager::OnDoorChangeCarSpeedDownNotify.AddEventHandler(
        Action<>::Bind(this, &CarEntity::OnDoorChangeCarSpeedDownNotify));
    EventManager::OnApplicationPauseNotify.AddEventHandler(Action<>::Bind(this, &CarEntity::OnRunHeld));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &CarEntity::OnRunHeld));
}

// Removal builds each Action again instead of keeping a handle, so object, method and argument
// types must be the same as in OnEnable.
void CarEntity::OnDisable() {
    EventManager::OnPropCollisionNotify.RemoveEventHandler(
        Action<PropEntity*, float>::Bind(this, &CarEntity::OnPropCollisionNotify));
    EventManager::OnCarSpeedUpNotify.RemoveEventHandler(
        Action<float>::Bind(this, &CarEntity::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.RemoveEventHandler(
        Action<float>::Bind(this, &CarEntity::OnCarSpeedUpEndNotify));
    EventManager::OnChangeCarSpeedNotify.RemoveEventHandler(
        Action<>::Bind(this, &CarEntity::OnChangeCarSpeedNotify));
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnBeginGame));
    EventManager::OnRegainGameNotify.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnBeginGame));
    EventManager::OnReviveNotify.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnReviveNotify));
    EventManager::OnBoomNotify.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnBoomNotify));
    EventManager::OnCarUiSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &CarEntity::OnCarUiSpeedUpNotify));
    EventManager::OnDoorChangeCarSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &CarEntity::OnDoorChangeCarSpeedNotify));
    EventManager::OnDoorChangeCarSpeedDownNotify.RemoveEventHandler(
        Action<>::Bind(this, &CarEntity::OnDoorChangeCarSpeedDownNotify));
    EventManager::OnApplicationPauseNotify.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnRunHeld));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &CarEntity::OnRunHeld));
}

// --- Life cycle ---

void CarEntity::OnInit(const BaseTable* table) {
    // Runs for every use of a pooled car, so whatever the last run may have left set, such as
    // flags, effects or the animator's pose, has to be put back here.
    m_Table = table;
    if (m_Temp != nullptr) m_Temp->SetLocalPosition(kTempInitPos);
    SetSpeedUpFx(false);
    if (m_JumpAnimator != nullptr) {
        // The animator is off while the state and the local position are reset, so the body starts
        // from zero when it is switched on again.
        m_JumpAnimator->SetEnabled(false);
        SetJumpState(kJumpGround);
        m_JumpAnimator->GetTransform().SetLocalPosition(Vector3::Zero());
        m_JumpAnimator->SetEnabled(true);
    }
    // A fresh block: the previous body's colours must not leak into this one. Clearing
    // keeps its storage, so recolouring later allocates nothing.
    m_Block.Clear();
    SetActiveSpeedNum(false);
    WriteSpeedNum();
    OnSetLightFx(true);
    OnSetRiseFx(false);
    PlayObstaclesFx(false);
    m_God = false;
    m_Flying = false;
    m_Held = false;
    OnSetExhaustFx(true);
}

void CarEntity::DestroyObj() {
    // The flight sequence is created with this transform as its target, and the tween callbacks
    // capture this car, so they have to be stopped before the car goes back to its pool.
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->Kill(&GetTransform());
    m_Flying = false;
    m_Held = false;
    if (m_JumpAnimator != nullptr) {
        m_JumpAnimator->SetEnabled(false);
        m_JumpAnimator->GetTransform().SetLocalPosition(Vector3::Zero());
    }
    // Timer tasks name this car's methods; none may fire on a car waiting in its pool.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(Action<>::Bind(this, &CarEntity::OnGodTimeEnd));
        timers->RemoveTask(Action<>::Bind(this, &CarEntity::OnEndingSideslipSound));
        timers->RemoveTask(Action<>::Bind(this, &CarEntity::OnCloseToSettlement));
    }
    // The clean-up above runs on every call, but an inactive car is not returned a second time, so
    // its pool cannot receive the same object twice.
    if (!GetGameObject().ActiveSelf()) return;  // already waiting in its pool
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

// --- Steering ---

void CarEntity::OnTouchMove() {
    auto* input = GetScene().GetService<engine::Input>();
    // Without an input service or a finger on the screen the car keeps its place and its rotation.
    if (input == nullptr || input->GetTouchCount() == 0) return;
    const engine::Touch touch = input->GetTouch(0);
    // A finger that rests on the interface must not steer the car.
    if (input->IsPointerOverGameObject(touch.fingerId)) return;
    const float dt = GetScene().GetTime().GetDeltaTime();
    engine::Transform& t = GetTransform();
    const Vector3 pos = t.GetPosition();
    // A finger moving right lowers z. With a speed of 1, a frame of 0.02 s and a movement of 20, z
    // drops by 0.4, and the clamp keeps it within m_MoveMaxPos on both sides.
    const float z = std::clamp(pos.z - touch.deltaPosition.x * dt * m_MoveSpeed, -m_MoveMaxPos, m_MoveMaxPos);
    // Height is left alone: during a flight it belongs to the flight's tween, so contact
    // in the air is judged at the flight's height.
    t.SetPosition({kDrivePosX, pos.y, z});
    // While the car slides it also eases back to its starting rotation. Slerp clamps the fraction,
    // so a long frame reaches the target and does not overshoot.
    t.SetRotation(Slerp(t.GetRotation(), initialRotation, m_RotationSpeed * dt));
}

// True when the car is at either edge of its sideways range. The outer fabs compares the distance
// from the limit, so one test serves both sides and allows for float error.
bool CarEntity::IsRotation() const {
    const float z = GetTransform().GetPosition().z;
    return std::fabs(std::fabs(z) - m_MoveMaxPos) <= kLimitTolerance;
}

void CarEntity::OnRotation(float deltaX) {
    engine::Transform& t = GetTransform();
    const Quaternion current = t.GetRotation();
    const Quaternion turned = current * Quaternion::AngleAxis(deltaX, Vector3::Up());
    const Vector3 euler = turned.EulerAngles();
    float yaw = euler.y;
    // Only headings in the forward half are limited; a yaw from 90 to 270 passes through
    // unchanged.
    if (yaw < 90.0f || yaw > 270.0f) {
        // Angles just left of zero read as nearly 360, so they are made signed before the clamp.
        // With m_MaxAngle at 60, a yaw of 320 becomes -40, is clamped to -30 and goes back as 330.
        if (yaw > 180.0f) yaw -= 360.0f;
        const float half = m_MaxAngle * 0.5f;
        yaw = std::clamp(yaw, -half, half);
        if (yaw < 0.0f) yaw += 360.0f;
    }
    // From the rotation before the turn: both ends lie within the limits, so the result
    // does too, however far one frame's finger movement turned.
    t.SetRotation(Lerp(current, Quaternion::Euler(euler.x, yaw, euler.z), m_RotationSpeed));
}

void CarEntity::OnResetRotation() {
    engine::Transform& t = GetTransform();
    // m_ReturnSpeed is itself the share of the remaining turn covered by each call. At 0.1, 90
    // percent of the turn is left after one call and 81 percent after two.
    t.SetRotation(Slerp(t.GetRotation(), initialRotation, m_ReturnSpeed));
}

// --- Judging ---

void CarEntity::OnPropCollisionNotify(PropEntity* obj, float d) {
    // Copies what judging needs out of the prop, so OnPropContact works on plain values and can
    // also be given a contact that has no PropEntity behind it.
    if (obj == nullptr) return;
    CarPropContact contact;
    contact.id = obj->Id;
    contact.type = obj->NoteType();
    contact.interval = obj->Interval;
    contact.prevPos = obj->GetLastPosition();
    contact.curPos = obj->GetTransform().GetPosition();
    OnPropContact(contact, d);
}

void CarEntity::OnPropContact(const CarPropContact& contact, float d) {
    const Vector3 carPos = CarPos();
    GameDataMgr* data = GameDataMgr::Instance();
    // The ending is a diving platform whose id lies beyond the last chart id: with a last id of
    // 120, platform 120 gives an ordinary flight and platform 121 the final jump.
    const bool ending =
        contact.type == GlobalEnum::NoteType::DivingPlatform && contact.id > data->LastChartId();
    // The ending is met at any height: a car in a flight over it takes the final jump
    // from the air instead of flying past the finish.
    Vector3 judged = carPos;
    if (ending) judged.y = contact.curPos.y;
    // Both the prop's last and present positions go in, so the test covers the way it moved
    // between them. Nothing has been changed yet when this returns.
    if (!SweptContact(contact.prevPos, contact.curPos, judged, d)) return;
    switch (contact.type) {
        case GlobalEnum::NoteType::CommonNote:
            EventManager::OnCommonNoteNotify.BroadCastEvent(carPos + kNoteFxOffset);
            if (m_FxAnimator != nullptr) m_FxAnimator->Play(m_FxAnimName, 0.0f);
            data->OnChangeCarSpeed(Saturating::Add(data->CarSpeed(), 1));
            EventManager::OnAddGameScoreNotify.BroadCastEvent(kCommonNoteScore);
            data->OnChangeGameCombeNum(Saturating::Add(data->GameCombeNum(), 1));
            EventManager::OnPropCollidedNotify.BroadCastEvent(contact.id);
            break;
        case GlobalEnum::NoteType::RedObstacles:
            data->OnChangeHeartNum(data->HeartNum() - 1);
            data->OnChangeGameTotalScoreNum(Saturating::Sub(data->GameTotalScoreNum(), kObstacleScoreLoss));
            CarSeams::PlaySound(GlobalEnum::EffectAudioType::Die);
            // The hearts are read back after the change, so the stored value decides whether the
            // hit is fatal.
            if (data->HeartNum() <= 0) {
                // The fatal obstacle stays untouched on the road.
                EventManager::OnDieFxNotify.BroadCastEvent(carPos + kDieFxOffset);
                // This car listens to OnGameFail too: OnRunHeld then pauses a flight in progress,
                // and OnBeginGame lets it go on from there.
                EventManager::OnGameFail.BroadCastEvent();
                return;
            }
            EventManager::OnPropCollidedNotify.BroadCastEvent(contact.id);
            // A further hit while m_God is set adds no second task, so the effect ends m_GodTime
            // after the hit that started it.
            if (!m_God) {
                PlayObstaclesFx(true);
                m_God = true;
                if (TimeMgr* timers = TimeMgr::Instance())
                    timers->AddTask(m_GodTime, false, Action<>::Bind(this, &CarEntity::OnGodTimeEnd), false);
            }
            break;
        case GlobalEnum::NoteType::Gold:
            EventManager::OnGoldNotify.BroadCastEvent(carPos + kNoteFxOffset);
            EventManager::OnPropCollidedNotify.BroadCastEvent(contact.id);
            break;
        case GlobalEnum::NoteType::DivingPlatform:
            // The prop is reported as collided before the flight begins, for ordinary platforms
            // and the ending alike.
            EventManager::OnPropCollidedNotify.BroadCastEvent(contact.id);
            if (ending)
                StartFinalJump(contact.interval);
            else
                StartPlatformFlight(contact.interval);
            break;
        default:
            EventManager::OnPropCollidedNotify.BroadCastEvent(contact.id);
            break;
    }
}

// Called by the timer that a surviving obstacle hit started. It is held together with the flight
// when the run is held.
void CarEntity::OnGodTimeEnd() {
    PlayObstaclesFx(false);
    m_God = false;
}

// --- Flights ---

void CarEntity::StartPlatformFlight(float interval) {
    const GameDataMgr* data = GameDataMgr::Instance();
    // The two values from the game data are shares of the interval. For an interval of 2 and
    // shares of 0.25, the car rises for 0.5, holds for 1 and falls for 0.5, so it lands as the
    // interval ends.
    const float up = interval * data->CarUpSpeed();
    const float down = interval * data->CarDownSpeed();
    // This also reaches the car's own handler, which turns the speed-up effects on;
    // OnPlatformLanded broadcasts the event that turns them off.
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(up);
    Fly(m_JumpMaxY, up, interval - (up + down), down, Landing::Platform);
}

void CarEntity::StartFinalJump(float interval) {
    // Once per level: the flow may have begun it before the car met the ending.
    if (m_Flying && m_Landing == Landing::Ending) return;
    CarSeams::StopAllMusic();
    if (m_Temp != nullptr) m_Temp->SetLocalPosition(Vector3::Zero());
    StartEndingTurn(kEndingTurnTime);
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(kEndingCameraSpeedUp);
    SetActiveSpeedNum(false);
    GameDataMgr::Instance()->m_EndingSpeedOffset = kEndingSpeedOffset;
    // Above an interval of 2 the whole jump takes half the interval: for 6 it is 0.5 up, 2 held
    // and 0.5 down, 3 in all. For shorter intervals Fly raises the negative hold to zero and the
    // jump takes 1 second.
    Fly(m_JumpMaxY + kEndingExtraHeight, kEndingRiseTime, interval * 0.5f - 1.0f, kEndingFallTime,
        Landing::Ending);
    EventManager::OnCreateStageNotify.BroadCastEvent();
}

// Brings the car to the middle of the road and to the identity rotation. These tweens leave the
// height alone, so they run beside the flight sequence, which moves only y.
void CarEntity::StartEndingTurn(float time) {
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens == nullptr) return;
    engine::Transform& t = GetTransform();
    m_EndingMoveZ = tweens->MoveZ(t, 0.0f, time);
    m_EndingMoveZ.SetEase(engine::Ease::Linear).OnComplete([this] { OnEndingMoveZDone(); });
    m_EndingTurn = tweens->RotateQuaternion(t, Quaternion::Identity(), time);
    m_EndingTurn.SetEase(engine::Ease::Linear);
}

void CarEntity::OnEndingMoveZDone() {
    // The null target is sent once the car has reached the middle, and not at take-off.
    EventManager::OnSetCameraFollow.BroadCastEvent(nullptr);
}

void CarEntity::Fly(float y, float upT, float conT, float downT, Landing landing, float elapsed) {
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    // Without tweens the car stays on the ground: m_Flying is not set and no landing event will
    // follow.
    if (tweens == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有补间管理器，车辆无法起飞");
        return;
    }
    // A new flight replaces one still in the air.
    if (m_FlySequence.IsActive()) m_FlySequence.Kill();
    m_Landing = landing;
    m_FlyHeight = y;
    // The full times are kept even when part of the flight is already over, because GetFlight and
    // the animation speeds are worked out from them.
    m_FlyUpTime = std::max(upT, 0.0f);
    m_FlyHoldTime = std::max(conT, 0.0f);
    m_FlyDownTime = std::max(downT, 0.0f);
    m_Flying = true;
    // A flight taken over leaves out the parts already flown; the part under way runs
    // for its time left, from the height the body has now.
    const bool fresh = elapsed <= 0.0f;
    // With 0.5 up, 2 held and 0.5 down and 1 second elapsed, upLeft is 0, holdLeft is 1.5 and
    // downLeft is 0.5, so the rise is left out.
    const float upLeft = std::clamp(m_FlyUpTime - elapsed, 0.0f, m_FlyUpTime);
    const float holdLeft = std::clamp(m_FlyUpTime + m_FlyHoldTime - elapsed, 0.0f, m_FlyHoldTime);
    const float downLeft =
        std::clamp(m_FlyUpTime + m_FlyHoldTime + m_FlyDownTime - elapsed, 0.0f, m_FlyDownTime);
    engine::Transform& t = GetTransform();
    m_FlySequence = tweens->CreateSequence(&t);
    // A fresh flight gets all three parts even if one has no length, so the start callbacks stay
    // in the chain.
    if (fresh || upLeft > 0.0f) {
        m_FlySequence.Append(
            tweens->MoveY(t, y, upLeft).SetEase(engine::Ease::Linear).OnStart([this] { OnFlyRiseStart(); }));
    } else if (holdLeft > 0.0f) {
        // When the rise is left out its callback never runs, so the jump state it would have set
        // is set here. A flight taken over in its fall needs nothing, because the fall's own
        // callback sets the state.
        SetJumpState(kJumpRising);
    }
    if (fresh || holdLeft > 0.0f) {
        m_FlySequence.Append(tweens->MoveY(t, y, holdLeft).SetEase(engine::Ease::Linear).OnStart([this] {
            OnFlyHoldStart();
        }));
    }
    m_FlySequence
        .Append(tweens->MoveY(t, 0.0f, downLeft).SetEase(engine::Ease::Linear).OnStart([this] {
            OnFlyFallStart();
        }))
        .OnComplete([this] { OnFlyComplete(); });
}

CarFlight CarEntity::GetFlight() const {
    CarFlight flight;
    // When no flight is under way the caller gets a default CarFlight, which TakeOverFlight
    // ignores if it is not active.
    if (!m_Flying || !m_FlySequence.IsActive()) return flight;
    flight.active = true;
    flight.ending = m_Landing == Landing::Ending;
    flight.height = m_FlyHeight;
    flight.upTime = m_FlyUpTime;
    flight.holdTime = m_FlyHoldTime;
    flight.downTime = m_FlyDownTime;
    // The sequence holds only what was left when it began: count back from the end.
    const float left = m_FlySequence.Duration() * (1.0f - m_FlySequence.ElapsedPercentage());
    flight.elapsed = std::max(m_FlyUpTime + m_FlyHoldTime + m_FlyDownTime - left, 0.0f);
    return flight;
}

void CarEntity::TakeOverFlight(const CarFlight& flight) {
    if (!flight.active) return;
    // Sets the car's own state directly and sends no take-off events, since the flight has already
    // been announced by the car that began it.
    SetSpeedUpFx(true);
    if (flight.ending) {
        if (m_Temp != nullptr) m_Temp->SetLocalPosition(Vector3::Zero());
        SetActiveSpeedNum(false);
        // The turn gets only what is left of its time: 0.2 s into the jump it has 0.3 s to go, and
        // after 0.5 s it has none.
        StartEndingTurn(std::max(kEndingTurnTime - flight.elapsed, 0.0f));
    }
    Fly(flight.height, flight.upTime, flight.holdTime, flight.downTime,
        flight.ending ? Landing::Ending : Landing::Platform, flight.elapsed);
}

float CarEntity::JumpClipLength(const char* clipName) const {
    return m_JumpAnimator != nullptr ? m_JumpAnimator->GetClipLength(clipName) : 0.0f;
}

void CarEntity::OnFlyRiseStart() {
    SetJumpState(kJumpRising);
    // Stretches the clip over the whole rise: a clip of 1 second and a rise of 0.5 give speed 2.
    // The test on the time prevents a division by zero.
    if (m_JumpAnimator != nullptr && m_FlyUpTime > 0.0f)
        m_JumpAnimator->speed = JumpClipLength("Car_Jump_Up") / m_FlyUpTime;
}

void CarEntity::OnFlyHoldStart() {
    // The rise may have left the animator at another speed, so the hold puts it back to normal.
    if (m_JumpAnimator != nullptr) m_JumpAnimator->speed = 1.0f;
}

void CarEntity::OnFlyFallStart() {
    SetJumpState(kJumpFalling);
    if (m_JumpAnimator != nullptr && m_FlyDownTime > 0.0f)
        m_JumpAnimator->speed = JumpClipLength("Car_Jump_Down") / m_FlyDownTime;
}

void CarEntity::OnFlyComplete() {
    if (m_JumpAnimator != nullptr) m_JumpAnimator->speed = 1.0f;
    // Cleared before the landing methods broadcast, so a listener that asks IsFlying during those
    // events is told the car is down.
    m_Flying = false;
    if (m_Landing == Landing::Ending)
        OnEndingLanded();
    else
        OnPlatformLanded();
}

void CarEntity::OnPlatformLanded() {
    SetJumpState(kJumpGround);
    // The car's own handler answers this by turning the speed-up effects off.
    EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(m_FlyDownTime);
}

void CarEntity::OnEndingLanded() {
    EventManager::OnEndGame.BroadCastEvent();
    SetJumpState(kJumpLanded);
    SetSpeedUpFx(false);
    // Both tasks run once, and DestroyObj removes them if the car is put away before they are due.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->AddTask(kLandingSoundDelay, false, Action<>::Bind(this, &CarEntity::OnEndingSideslipSound),
                        false);
        timers->AddTask(kCloseToSettlementDelay, false, Action<>::Bind(this, &CarEntity::OnCloseToSettlement),
                        false);
    }
}

void CarEntity::OnEndingSideslipSound() {
    CarSeams::PlaySound(GlobalEnum::EffectAudioType::EndingSideslip);
}

void CarEntity::OnCloseToSettlement() {
    EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
}

bool CarEntity::IsFlying() const {
    return m_Flying;
}

// --- Handlers ---

void CarEntity::OnCarSpeedUpNotify(float t) {
    (void)t;
    SetSpeedUpFx(true);
}

void CarEntity::OnCarUiSpeedUpNotify() {
    SetSpeedUpFx(true);
}

void CarEntity::OnCarSpeedUpEndNotify(float t) {
    (void)t;
    SetSpeedUpFx(false);
}

void CarEntity::OnChangeCarSpeedNotify() {
    WriteSpeedNum();
}

void CarEntity::OnDoorChangeCarSpeedNotify() {
    if (m_SpeedUpAnimator != nullptr) m_SpeedUpAnimator->Play(m_SpeedUpAnimName, 0.0f);
}

void CarEntity::OnDoorChangeCarSpeedDownNotify() {
    if (m_SpeedUpAnimator != nullptr) m_SpeedUpAnimator->Play(m_SpeedDownAnimName, 0.0f);
}

void CarEntity::OnBeginGame() {
    OnSetLightFx(false);
    OnSetRiseFx(false);
    // A first start has nothing to resume; only a run that OnRunHeld stopped goes on to restart
    // its tweens and timer.
    if (!m_Held) return;
    m_Held = false;
    HoldTweens(false);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        const Action<> godTimeEnd = Action<>::Bind(this, &CarEntity::OnGodTimeEnd);
        if (timers->ContainsTask(godTimeEnd)) timers->ResumeTask(godTimeEnd);
    }
}

void CarEntity::OnRunHeld() {
    // A pause and a failure can follow each other, so the flag lets the first one hold the run and
    // ignores the next.
    if (m_Held) return;
    m_Held = true;
    HoldTweens(true);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        const Action<> godTimeEnd = Action<>::Bind(this, &CarEntity::OnGodTimeEnd);
        if (timers->ContainsTask(godTimeEnd)) timers->PauseTask(godTimeEnd);
    }
}

// The ending's move and turn are tweens of their own outside the flight sequence, so all three
// handles must be held and released together.
void CarEntity::HoldTweens(bool hold) {
    if (hold) {
        m_FlySequence.Pause();
        m_EndingMoveZ.Pause();
        m_EndingTurn.Pause();
    } else {
        m_FlySequence.Play();
        m_EndingMoveZ.Play();
        m_EndingTurn.Play();
    }
}

void CarEntity::OnReviveNotify() {
    // The car faces straight ahead at once, without easing, before the revive effect and jump
    // state are shown.
    GetTransform().SetRotation(initialRotation);
    OnSetRiseFx(true);
}

void CarEntity::OnBoomNotify() {
    EventManager::OnBoomFxNotify.BroadCastEvent(CarPos() + kBoomFxOffset);
}

// --- Looks ---

void CarEntity::OnChangeCarColor(const CarColorTable* colorTable) {
    if (colorTable == nullptr) return;
    // Each colour stands alone: one that cannot be read is logged and its entry in the block stays
    // as it was, while the others still apply.
    if (auto decal = ParseTableColor(colorTable->decal_color)) {
        m_Block.SetColor(m_PropertyName_1, *decal);
        // The decal colour is the paint: it is also the base colour every renderer draws.
        m_Block.SetColor(CarTemplates::kBaseColorProperty, *decal);
    } else {
        LogBadColor(*colorTable, colorTable->decal_color);
    }
    if (auto pearl = ParseTableColor(colorTable->pearlescent_color))
        m_Block.SetColor(m_PropertyName_2, *pearl);
    else
        LogBadColor(*colorTable, colorTable->pearlescent_color);
    // The renderers are given the block only after every colour is in it, so a new property has to
    // be set above this point.
    if (m_CarRenderer != nullptr) m_CarRenderer->SetPropertyBlock(m_Block);
    for (engine::Renderer* part : m_CarPaintRenderers)
        if (part != nullptr) part->SetPropertyBlock(m_Block);
    const std::optional<engine::Color> exhaust = ParseTableColor(colorTable->exhaust_color);
    if (!exhaust) LogBadColor(*colorTable, colorTable->exhaust_color);
    for (engine::ParticleSystem* ps : m_ExhaustFx) {
        if (ps == nullptr) continue;
        if (exhaust) ps->main.startColor = *exhaust;
        // The exhaust restarts even when its colour could not be read, and then keeps the start
        // colour it had.
        ps->Play();
    }
    if (m_RingAnimator != nullptr && m_RingAnimator->GetGameObject().ActiveInHierarchy())
        m_RingAnimator->Play("Car_Ring", 0.0f);
}

void CarEntity::SetActiveSpeedNum(bool on) {
    if (m_SpeedNumText != nullptr) {
        engine::Transform* parent = m_SpeedNumText->GetTransform().GetParent();
        // The number is normally shown and hidden together with its parent. If that parent is the
        // car itself, switching it would hide the whole car, so only the text object is switched.
        bool parentIsCar = parent == nullptr || parent == &GetTransform();
        engine::GameObject& shown = parentIsCar ? m_SpeedNumText->GetGameObject() : parent->GetGameObject();
        shown.SetActive(on);
    }
    SetObjectActive(m_NormalSpeedFx, on);
}

void CarEntity::OnSetLightFx(bool on) {
    if (m_LightFx != nullptr) m_LightFx->SetActive(on);
}

void CarEntity::OnSetRiseFx(bool on) {
    if (m_RiseFx != nullptr) m_RiseFx->SetActive(on);
    // The jump state changes along with the effect, so switching the effect off also puts the
    // animator in its ground state.
    SetJumpState(on ? kJumpRevive : kJumpGround);
}

void CarEntity::PlayObstaclesFx(bool on) {
    SetObjectActive(m_FxReviveAnimator, on);
}

void CarEntity::OnSetExhaustFx(bool on) {
    for (engine::ParticleSystem* ps : m_ExhaustFx) SetObjectActive(ps, on);
}

void CarEntity::SetMoveLight(bool on) {
    if (m_MoveLightAnimator == nullptr) return;
    m_MoveLightAnimator->SetEnabled(on);
    if (on) return;
    // Switching the animator off also fixes _Speed at 1 on its renderer; switching it on returns
    // earlier and writes nothing.
    m_MoveLightBlock.SetFloat("_Speed", 1.0f);
    if (auto* renderer = m_MoveLightAnimator->GetGameObject().GetComponent<engine::Renderer>())
        renderer->SetPropertyBlock(m_MoveLightBlock);
}

void CarEntity::OnSetCarWheels(bool on) {
    EventManager::OnCarWheelsNotify.BroadCastEvent(on);
}

void CarEntity::OnSetCarPos(const Vector3& pos) {
    GetTransform().SetPosition(pos);
}

void CarEntity::SetSpeedUpFx(bool on) {
    for (engine::ParticleSystem* ps : m_SpeedUpFxList) {
        if (ps == nullptr) continue;
        ps->GetGameObject().SetActive(on);
        if (!on) continue;
        // Clearing before playing makes an effect that is already running start again from empty.
        // The object is activated first because an inactive one would not play.
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play();
    }
}

void CarEntity::SetJumpState(int value) {
    // An animator without a controller has no parameters to set, so the request is dropped.
    if (m_JumpAnimator != nullptr && m_JumpAnimator->GetController() != nullptr)
        m_JumpAnimator->SetInteger(m_JumpAnimatorParam, value);
}

int CarEntity::GetJumpState() const {
    if (m_JumpAnimator == nullptr || m_JumpAnimator->GetController() == nullptr) return 0;
    return m_JumpAnimator->GetInteger(m_JumpAnimatorParam);
}

void CarEntity::WriteSpeedNum() {
    if (m_SpeedNumText == nullptr) return;
    char buffer[16];
    // to_chars writes no terminating zero, so the text ends at result.ptr. A 32-bit number needs
    // at most 11 characters with its sign, which fits the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, GameDataMgr::Instance()->CarSpeed());
    // Short enough to live inside the string itself: rewriting it allocates nothing.
    m_SpeedNumText->text.assign(buffer, result.ptr);
}

Vector3 CarEntity::CarPos() const {
    return GetTransform().GetPosition();
}

}  // namespace CarGame
