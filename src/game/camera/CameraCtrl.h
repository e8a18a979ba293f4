// Places the main camera for each moment of the game (home, ready and driving, the wide
// view of flights and boosts, the finish), runs the 3-second lead-in that starts the run,
// and forwards the menus' preview-car notices to their controllers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class Animator;
class Camera;
class Transform;
class TweenManager;
}  // namespace engine

namespace CarGame {

class MusicListPanelCarCtrl;
class StorePanelCarCtrl;
class SettlementPanelCarCtrl;

class CameraCtrl : public engine::Component {
public:
    // Length of the lead-in from OnReadyGame to the run's start.
    static constexpr float kReadyTime = 3.0f;
    // The boost earned from notes and the finish move both take one second.
    static constexpr float kUiSpeedUpTime = 1.0f;
    static constexpr float kFinishTime = 1.0f;
    // The lead-in camera's animation state, restarted each time it is shown.
    static constexpr const char* kReadyState = "CameraReady";

    // Each view: field of view (degrees), position, Euler angles (degrees).
    float m_InitCameraFov = 35.0f;
    engine::Vector3 m_InitCameraPos{1.7f, 2.429f, 4.47f};
    engine::Vector3 m_InitCameraRote{19.77f, 227.0f, -4.0f};
    float m_SourceFov = 70.0f;
    engine::Vector3 m_SourcePos{-3.6f, 2.0f, 0.0f};
    engine::Vector3 m_SourceRote{23.21f, 90.0f, 0.0f};
    float m_TargetFov = 75.0f;
    engine::Vector3 m_TargetPos{-4.0f, 2.5f, 0.0f};
    engine::Vector3 m_TargetRote{26.0f, 90.0f, 0.0f};
    float m_FinishFov = 45.0f;
    engine::Vector3 m_FinishPos{-4.0f, 2.5f, 0.0f};
    engine::Vector3 m_FinishRote{12.5f, 90.0f, 0.0f};

    // The length of the last view change.
    float m_Duration = 0.25f;

    // Scene references set by the camera template or the scene builder; used, not owned.
    engine::Camera* MainCamera = nullptr;
    // What the views move: the object the main camera sits under on the shake's offset
    // (none: the camera's own transform).
    engine::Transform* m_CameraMount = nullptr;
    engine::Animator* m_ReadyAnimtor = nullptr;
    MusicListPanelCarCtrl* m_HomeCarCtrl = nullptr;
    StorePanelCarCtrl* m_StoreCarCtrl = nullptr;
    SettlementPanelCarCtrl* m_SettlementCarCtrl = nullptr;

    // The home view, at once. Run by the level build and at the end of the teardown.
    void OnInit();
    // true: the lead-in camera shows and the main camera is off; false: the opposite.
    void OnSetCamera(bool isTrue);

    void OnReadyGame();
    // The end of the lead-in: starts the run, then back to the main camera.
    void OnBeginGame();
    void OnCarSpeedUpNotify(float t);
    void OnCarSpeedUpEndNotify(float t);
    void OnCarUiSpeedUpNotify();
    // Run on OnCreateStageNotify: the finale's pull-back.
    void OnEndGame();
    void OnMusicListPanelIsOpen(bool open);
    void OnStorePanelIsOpen(bool open);
    void OnSettlementCarNotify(bool show);
    void OnSwitchPlayingPanelState(GlobalEnum::PlayingPanelState state);

    // The lead-in has been started and has not yet ended or been cancelled.
    bool IsReadyPending() const { return m_ReadyPending; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The transform the views move (the mount, else the camera's own).
    engine::Transform& ViewTransform() const;

private:
    engine::TweenManager* Tweens() const;
    void StopCameraTweens();
    void CancelReady();
    void SetViewAtOnce(float fov, const engine::Vector3& pos, const engine::Vector3& rote);
    // Tweens field of view, x and y of the position (z belongs to CameraFollow) and the
    // rotation, linearly over d seconds.
    void MoveToView(float fov, const engine::Vector3& pos, const engine::Vector3& rote, float d);
    // Makes the tween slots a view change needs, so no change during a run allocates.
    void WarmTweens();

    bool m_ReadyPending = false;
};

}  // namespace CarGame
