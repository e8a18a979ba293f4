/*
 * Turns game events into camera views, either at once through SetViewAtOnce or by tweens through
 * MoveToView. OnReadyGame shows the lead-in camera, poses the main camera for driving and
 * schedules OnBeginGame, which broadcasts the run's start and swaps the cameras. Boost and finish
 * events then move the same view, each change first killing the tweens of the one before. Closing
 * the playing panel to home or settlement cancels a pending lead-in and restores the home view.
 * m_ReadyPending tells the teardown whether a timer task is still waiting.
 */
#include "game/camera/CameraCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "foundation/EventManager.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"
#include "game/camera/CameraSounds.h"
#include "game/previews/CameraPreviewCars.h"

namespace CarGame {

namespace {

// Adding and removing the timer task both go through here, because RemoveTask needs a binding
// equal to the one AddTask was given.
Action<> BeginGameTask(CameraCtrl* self) {
    return Action<>::Bind(self, &CameraCtrl::OnBeginGame);
}

}  // namespace

void CameraCtrl::Awake() {
    WarmTweens();
}

void CameraCtrl::OnEnable() {
    EventManager::OnReadyGame.AddEventHandler(Action<>::Bind(this, &CameraCtrl::OnReadyGame));
    EventManager::OnCarSpeedUpNotify.AddEventHandler(
        Action<float>::Bind(this, &CameraCtrl::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.AddEventHandler(
        Action<float>::Bind(this, &CameraCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnCreateStageNotify.AddEventHandler(Action<>::Bind(this, &CameraCtrl::OnEndGame));
    EventManager::OnCarUiSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &CameraCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnMusicListPanelIsOpen.AddEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnMusicListPanelIsOpen));
    EventManager::OnStorePanelIsOpen.AddEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnStorePanelIsOpen));
    EventManager::OnSettlementCarNotify.AddEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnSettlementCarNotify));
    EventManager::OnSwitchPlayingPanelState.AddEventHandler(
        Action<GlobalEnum::PlayingPanelState>::Bind(this, &CameraCtrl::OnSwitchPlayingPanelState));
}

void CameraCtrl::OnDisable() {
    EventManager::OnReadyGame.RemoveEventHandler(Action<>::Bind(this, &CameraCtrl::OnReadyGame));
    EventManager::OnCarSpeedUpNotify.RemoveEventHandler(
        Action<float>::Bind(this, &CameraCtrl::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.RemoveEventHandler(
        Action<float>::Bind(this, &CameraCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnCreateStageNotify.RemoveEventHandler(Action<>::Bind(this, &CameraCtrl::OnEndGame));
    EventManager::OnCarUiSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &CameraCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnMusicListPanelIsOpen.RemoveEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnMusicListPanelIsOpen));
    EventManager::OnStorePanelIsOpen.RemoveEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnStorePanelIsOpen));
    EventManager::OnSettlementCarNotify.RemoveEventHandler(
        Action<bool>::Bind(this, &CameraCtrl::OnSettlementCarNotify));
    EventManager::OnSwitchPlayingPanelState.RemoveEventHandler(
        Action<GlobalEnum::PlayingPanelState>::Bind(this, &CameraCtrl::OnSwitchPlayingPanelState));
}

void CameraCtrl::OnDestroy() {
    // The timer and the tweens call into this object and its camera: neither may outlive them.
    CancelReady();
    StopCameraTweens();
}

// Without a mount this dereferences MainCamera, so callers check that it is set first.
engine::Transform& CameraCtrl::ViewTransform() const {
    return m_CameraMount != nullptr ? *m_CameraMount : MainCamera->GetTransform();
}

engine::TweenManager* CameraCtrl::Tweens() const {
    return GetScene().GetService<engine::TweenManager>();
}

void CameraCtrl::StopCameraTweens() {
    if (MainCamera == nullptr) return;
    if (engine::TweenManager* tweens = Tweens()) {
        // Two kills because the tweens have two targets: the field of view runs on the camera,
        // position and rotation on the moved transform.
        tweens->Kill(MainCamera);
        tweens->Kill(&ViewTransform());
    }
}

void CameraCtrl::CancelReady() {
    // Only a pending lead-in looks the timers up, so a teardown never creates them anew;
    // once they are destroyed their tasks are gone anyway.
    if (!m_ReadyPending) return;
    // Cleared ahead of the early returns, so the flag does not stay set when the timers are
    // already gone.
    m_ReadyPending = false;
    if (TimeMgr::Destory) return;
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(BeginGameTask(this));
}

// Writes z as well, unlike the tweened path; a caller that must leave z to the follower passes the
// current z in, as MoveToView does.
void CameraCtrl::SetViewAtOnce(float fov, const engine::Vector3& pos, const engine::Vector3& rote) {
    if (MainCamera == nullptr) return;
    MainCamera->fieldOfView = fov;
    engine::Transform& t = ViewTransform();
    t.SetPosition(pos);
    t.SetEulerAngles(rote);
}

void CameraCtrl::MoveToView(float fov, const engine::Vector3& pos, const engine::Vector3& rote, float d) {
    if (MainCamera == nullptr) return;
    // Tweens of an earlier view would go on writing the same values and fight the new ones.
    StopCameraTweens();
    m_Duration = d;
    engine::TweenManager* tweens = Tweens();
    engine::Transform& t = ViewTransform();
    if (tweens == nullptr || d <= 0.0f) {
        // No time to move over: land on the view, leaving z to the follower as a tween would.
        const float z = t.GetPosition().z;
        SetViewAtOnce(fov, engine::Vector3{pos.x, pos.y, z}, rote);
        return;
    }
    // The lambdas hold this copy of the pointer, so a running tween stays with its camera even if
    // MainCamera is set to another.
    engine::Camera* cam = MainCamera;
    tweens
        ->To<float>(
            cam, [cam] { return cam->fieldOfView; }, [cam](float f) { cam->fieldOfView = f; }, fov, d)
        .SetEase(engine::Ease::Linear);
    // Halfway from the driving view to the wide one, x is -3.8 (between -3.6 and -4.0), y is 2.25
    // and the field of view 72.5.
    tweens->MoveX(t, pos.x, d).SetEase(engine::Ease::Linear);
    tweens->MoveY(t, pos.y, d).SetEase(engine::Ease::Linear);
    tweens->Rotate(t, rote, d).SetEase(engine::Ease::Linear);
}

void CameraCtrl::WarmTweens() {
    if (MainCamera == nullptr || Tweens() == nullptr) return;
    engine::Transform& t = ViewTransform();
    const float duration = m_Duration;
    // A change to the view the camera already has, so nothing visibly moves. The length must be
    // above zero: otherwise MoveToView takes its at-once path and creates no tweens. It also
    // overwrites m_Duration, which is why that is put back below.
    MoveToView(MainCamera->fieldOfView, t.GetPosition(), t.GetEulerAngles(), 1.0f);
    StopCameraTweens();
    m_Duration = duration;
}

void CameraCtrl::OnInit() {
    // A view change still running would carry on from the home view.
    StopCameraTweens();
    // Awake's warm-up does nothing while MainCamera is unset, so it is repeated here.
    WarmTweens();
    SetViewAtOnce(m_InitCameraFov, m_InitCameraPos, m_InitCameraRote);
}

void CameraCtrl::OnSetCamera(bool isTrue) {
    if (m_ReadyAnimtor != nullptr) {
        m_ReadyAnimtor->GetGameObject().SetActive(isTrue);
        if (isTrue) {
            const int state = engine::Animator::StringToHash(kReadyState);
            if (m_ReadyAnimtor->HasState(state)) m_ReadyAnimtor->Play(state, 0.0f);
        }
    }
    // Switches off the camera component, not its object, so OnReadyGame can still pose the view
    // while the lead-in shows.
    if (MainCamera != nullptr) MainCamera->SetEnabled(!isTrue);
}

void CameraCtrl::OnReadyGame() {
    OnSetCamera(true);
    StopCameraTweens();
    // Posed while the main camera is off, so the swap in OnBeginGame lands directly on the driving
    // view.
    SetViewAtOnce(m_SourceFov, m_SourcePos, m_SourceRote);
    CameraSounds::Play(GlobalEnum::EffectAudioType::CountDown);
    TimeMgr* timers = TimeMgr::Instance();
    if (timers == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "CameraCtrl: 没有计时器，无法开始游戏");
        return;
    }
    // A second start restarts the count instead of starting the run twice.
    timers->RemoveTask(BeginGameTask(this));
    timers->AddTask(kReadyTime, false, BeginGameTask(this), false);
    m_ReadyPending = true;
}

void CameraCtrl::OnBeginGame() {
    // The task has fired, so the flag goes down before the broadcast: a handler that leads to
    // CancelReady finds nothing left to remove.
    m_ReadyPending = false;
    EventManager::OnBeginGame.BroadCastEvent();
    OnSetCamera(false);
}

// t is the length of the move in seconds; zero or less lands on the view at once.
void CameraCtrl::OnCarSpeedUpNotify(float t) {
    MoveToView(m_TargetFov, m_TargetPos, m_TargetRote, t);
}

void CameraCtrl::OnCarSpeedUpEndNotify(float t) {
    MoveToView(m_SourceFov, m_SourcePos, m_SourceRote, t);
}

void CameraCtrl::OnCarUiSpeedUpNotify() {
    MoveToView(m_TargetFov, m_TargetPos, m_TargetRote, kUiSpeedUpTime);
}

// From the wide view just the field of view (75 to 45) and the pitch (26 to 12.5) change, since
// both views share position and heading.
void CameraCtrl::OnEndGame() {
    MoveToView(m_FinishFov, m_FinishPos, m_FinishRote, kFinishTime);
}

void CameraCtrl::OnMusicListPanelIsOpen(bool open) {
    CameraPreviewCars::OnMusicListPanelIsOpen(m_HomeCarCtrl, open);
}

void CameraCtrl::OnStorePanelIsOpen(bool open) {
    CameraPreviewCars::OnStorePanelIsOpen(m_StoreCarCtrl, open);
}

void CameraCtrl::OnSettlementCarNotify(bool show) {
    CameraPreviewCars::OnSettlementPanelIsOpen(m_SettlementCarCtrl, show);
}

void CameraCtrl::OnSwitchPlayingPanelState(GlobalEnum::PlayingPanelState state) {
    if (state != GlobalEnum::PlayingPanelState::CloseToHome &&
        state != GlobalEnum::PlayingPanelState::CloseToSettlement)
        return;
    // Has to come before the home view is restored for good: a task left waiting would start a run
    // behind the menu.
    CancelReady();
    StopCameraTweens();
    OnInit();
    OnSetCamera(false);
}

}  // namespace CarGame
