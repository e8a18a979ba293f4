// A headless game scene with the root manager and the camera rig built from its
// template, plus recorders for what the camera controller sends out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraSounds.h"
#include "game/camera/CameraTemplates.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"

namespace CarGame::testing_camera {

// Degrees between two rotations (0 for the same rotation written two ways).
inline float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. A
    // quaternion and its negative are the same rotation, hence the absolute value.
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product just above 1, where acos gives NaN. A dot of 0.7071 means
    // 45 degrees, doubled to 90.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

// Counts the event for as long as the recorder lives. The handler is bound to this object's
// address, so a recorder must stay where it was constructed.
struct BeginGameRecorder {
    int count = 0;
    void OnBeginGame() { ++count; }
    BeginGameRecorder() {
        EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &BeginGameRecorder::OnBeginGame));
    }
    ~BeginGameRecorder() {
        // Removal passes a fresh binding of the same object and method, so it relies on bindings
        // comparing equal.
        EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &BeginGameRecorder::OnBeginGame));
    }
};

struct SoundRecorder {
    std::vector<int> played;
    void OnPlay(int n) { played.push_back(n); }
    SoundRecorder() { CameraSounds::SetListener(Action<int>::Bind(this, &SoundRecorder::OnPlay)); }
    // An empty action replaces the listener, so later sounds do not call into a destroyed
    // recorder.
    ~SoundRecorder() { CameraSounds::SetListener({}); }
};

class CameraRig {
public:
    explicit CameraRig(int fps = 50) : host({.framesPerSecond = fps}) {
        // The root is built before the rig is instantiated, and OnInit comes last, once the
        // pointers are filled in. Loading and level controllers are switched off to leave the
        // camera on its own.
        root = GameSceneBuilder::Build(host.GetScene(), {.startUpLoading = false, .levelControllers = false});
        RegisterCameraTemplates(host.GetAssets());
        auto result = host.GetAssets().LoadNow(kCameraRigAddress, engine::AssetKind::Template);
        EXPECT_TRUE(result.ok) << result.error;
        rig = host.GetScene().Instantiate(*result.GetTemplate());
        ctrl = rig->GetComponent<CameraCtrl>();
        camera = ctrl->MainCamera;
        follow = ctrl->m_CameraMount->GetGameObject().GetComponent<CameraFollow>();
        ctrl->OnInit();
    }
    // A destructor's body runs before its members are destroyed, so the installed scene is
    // withdrawn while host still holds it.
    ~CameraRig() { GameScene::Install(nullptr); }

    // What the views and the follower move; the camera sits on it at the shake's offset.
    engine::Transform& CameraTransform() { return *ctrl->m_CameraMount; }
    bool ReadyCameraShown() const { return ctrl->m_ReadyAnimtor->GetGameObject().ActiveInHierarchy(); }

    // Ready, then the whole lead-in, so the run is active.
    void StartRun() {
        EventManager::OnReadyGame.BroadCastEvent();
        // The quotient is rounded because float division may land just below a whole number: 3 s
        // at 50 fps should give 150 frames, and truncating 149.99 would stop one short.
        host.RunFrames(static_cast<int>(std::lround(CameraCtrl::kReadyTime / host.GetFrameTime())));
    }

    void ExpectView(float fov, engine::Vector3 pos, engine::Vector3 rote, bool checkZ = true) {
        EXPECT_NEAR(camera->fieldOfView, fov, 1e-3f);
        const engine::Vector3 p = CameraTransform().GetPosition();
        EXPECT_NEAR(p.x, pos.x, 1e-3f);
        EXPECT_NEAR(p.y, pos.y, 1e-3f);
        if (checkZ) {
            EXPECT_NEAR(p.z, pos.z, 1e-3f);
        }
        // Rotations are compared by angle since different Euler angles can describe the same one.
        // The tolerance cannot be much tighter: a dot product one float step below 1 already reads
        // as about 0.04 degrees.
        EXPECT_LT(AngleBetween(CameraTransform().GetRotation(), engine::Quaternion::Euler(rote)), 0.05f);
    }

    // The pointers below refer to objects in this host's scene and do not own them.
    engine::HeadlessHost host;
    GameRoot* root = nullptr;
    engine::GameObject* rig = nullptr;
    CameraCtrl* ctrl = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

}  // namespace CarGame::testing_camera
