// The camera's view changes during a run (flights, boosts, the finale) with their
// timings, the home view after a run, and the rig as its template builds it.
#include "CameraRigFixture.h"

namespace CarGame::testing_camera {
namespace {

// Drives the camera controller through static events and reads the main camera after a counted
// number of frames, to check that each view is reached at the right moment. Every test builds its
// own rig, and those concerned with a run first go through the whole lead-in with StartRun. Run
// views are compared with the controller's own fields, so retuning them does not break the tests,
// while the home view is written out in numbers.
TEST(CameraViews, TheTemplateBuildsTheRigInTheHomeView) {
    CameraRig t;
    ASSERT_NE(t.ctrl, nullptr);
    ASSERT_NE(t.camera, nullptr);
    ASSERT_NE(t.follow, nullptr);
    ASSERT_NE(t.ctrl->m_ReadyAnimtor, nullptr);
    EXPECT_FALSE(t.camera->orthographic);
    EXPECT_FALSE(t.ReadyCameraShown());
    t.ExpectView(35.0f, {1.7f, 2.429f, 4.47f}, {19.77f, 227.0f, -4.0f});
    EXPECT_TRUE(t.ctrl->m_ReadyAnimtor->HasState(engine::Animator::StringToHash(CameraCtrl::kReadyState)));
}

TEST(CameraViews, AFlightWidensOverTheRiseAndReturnsOverTheFall) {
    CameraRig t;  // 50 fps: 0.02 s frames
    t.StartRun();
    CameraCtrl& c = *t.ctrl;

    // The event's argument is the duration: 0.6 s is 30 frames. Frame 15 must therefore be the
    // exact mean of the two views, frame 29 still short of the target and frame 30 on it.
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.6f);
    EXPECT_FLOAT_EQ(c.m_Duration, 0.6f);
    t.host.RunFrames(15);  // half way, linear
    EXPECT_NEAR(t.camera->fieldOfView, (c.m_SourceFov + c.m_TargetFov) / 2.0f, 1e-3f);
    EXPECT_NEAR(t.CameraTransform().GetPosition().x, (c.m_SourcePos.x + c.m_TargetPos.x) / 2.0f, 1e-3f);
    t.host.RunFrames(14);
    EXPECT_LT(t.camera->fieldOfView, c.m_TargetFov - 0.05f);  // not there one frame early
    t.host.RunFrames(1);
    t.ExpectView(c.m_TargetFov, c.m_TargetPos, c.m_TargetRote);

    // The return takes its own duration, 0.8 s or 40 frames, independent of the rise, with the
    // midpoint at frame 20.
    EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(0.8f);
    EXPECT_FLOAT_EQ(c.m_Duration, 0.8f);
    t.host.RunFrames(20);
    EXPECT_NEAR(t.camera->fieldOfView, (c.m_SourceFov + c.m_TargetFov) / 2.0f, 1e-3f);
    t.host.RunFrames(20);
    t.ExpectView(c.m_SourceFov, c.m_SourcePos, c.m_SourceRote);
}

TEST(CameraViews, EachChangeGoesToItsViewInItsTime) {
    // The views are stored as member pointers because the table is made before any rig exists.
    // Each case then reads the values from the controller of its own rig.
    struct Case {
        const char* what;
        void (*raise)();
        float duration;
        float CameraCtrl::*fov;
        engine::Vector3 CameraCtrl::*pos;
        engine::Vector3 CameraCtrl::*rote;
    } cases[] = {
        {"boost", [] { EventManager::OnCarUiSpeedUpNotify.BroadCastEvent(); }, 1.0f, &CameraCtrl::m_TargetFov,
         &CameraCtrl::m_TargetPos, &CameraCtrl::m_TargetRote},
        {"finale", [] { EventManager::OnCreateStageNotify.BroadCastEvent(); }, 1.0f, &CameraCtrl::m_FinishFov,
         &CameraCtrl::m_FinishPos, &CameraCtrl::m_FinishRote},
        {"boost end", [] { EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(1.0f); }, 1.0f,
         &CameraCtrl::m_SourceFov, &CameraCtrl::m_SourcePos, &CameraCtrl::m_SourceRote},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CameraRig t;
        t.StartRun();
        // Start from the wide view so that every change has somewhere to go.
        EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.2f);
        // 0.2 s is 10 frames, so the widening is complete and no earlier tween is running when the
        // case's event is raised.
        t.host.RunFrames(10);
        const float fromFov = t.camera->fieldOfView;
        k.raise();
        EXPECT_FLOAT_EQ(t.ctrl->m_Duration, k.duration);
        const int frames = static_cast<int>(std::lround(k.duration / t.host.GetFrameTime()));
        t.host.RunFrames(frames / 2);
        // The change is linear, so half of its frames, 25 of 50 for one second, must give the mean
        // of the starting and final fields of view.
        EXPECT_NEAR(t.camera->fieldOfView, (fromFov + t.ctrl->*k.fov) / 2.0f, 1e-3f);
        // Subtracting the half already run keeps the total right even if the frame count were odd.
        t.host.RunFrames(frames - frames / 2);
        t.ExpectView(t.ctrl->*k.fov, t.ctrl->*k.pos, t.ctrl->*k.rote, false);
    }
}

TEST(CameraViews, ANewChangeReplacesTheOneRunning) {
    CameraRig t;
    t.StartRun();
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(1.0f);
    t.host.RunFrames(10);
    // Arrives 10 frames into a 50-frame widening. The finale starts from wherever the camera is
    // and still takes its full second.
    EventManager::OnCreateStageNotify.BroadCastEvent();
    t.host.RunFrames(50);
    t.ExpectView(t.ctrl->m_FinishFov, t.ctrl->m_FinishPos, t.ctrl->m_FinishRote, false);
    t.host.RunFrames(50);  // the widening would have ended here had it been left running
    t.ExpectView(t.ctrl->m_FinishFov, t.ctrl->m_FinishPos, t.ctrl->m_FinishRote, false);
}

TEST(CameraViews, ViewChangesLeaveTheAcrossRoadPositionToTheFollower) {
    CameraRig t;
    t.StartRun();
    engine::Vector3 p = t.CameraTransform().GetPosition();
    p.z = 0.7f;
    // No follow target is set in this test, so nothing else moves z. If the view change wrote z as
    // well, 0.7 would be lost within the 20 frames of the 0.4 s flight.
    t.CameraTransform().SetPosition(p);  // as the follower would have put it
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.4f);
    t.host.RunFrames(20);
    EXPECT_NEAR(t.CameraTransform().GetPosition().z, 0.7f, 1e-5f);
}

TEST(CameraViews, OnInitRestoresTheHomeViewAfterARun) {
    CameraRig t;
    t.StartRun();
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.6f);
    t.host.RunFrames(40);
    EventManager::OnCreateStageNotify.BroadCastEvent();
    t.host.RunFrames(20);  // the finish move is still running
    // The finish move is 20 frames into its 50 at this point. OnInit must stop it as well as set
    // the view, or the remaining 30 frames would pull the camera away again during the 100 run
    // below.
    t.ctrl->OnInit();
    t.host.RunFrames(100);
    t.ExpectView(35.0f, {1.7f, 2.429f, 4.47f}, {19.77f, 227.0f, -4.0f});
}

TEST(CameraViews, HandlersStopWhileTheControllerIsInactive) {
    CameraRig t;
    BeginGameRecorder rec;
    t.rig->SetActive(false);
    EventManager::OnReadyGame.BroadCastEvent();
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.2f);
    // 200 frames are 4 s, longer than the 3 s lead-in, so a start that had been scheduled despite
    // the inactive rig would have fired by now.
    t.host.RunFrames(200);
    EXPECT_EQ(rec.count, 0);
    t.ExpectView(t.ctrl->m_InitCameraFov, t.ctrl->m_InitCameraPos, t.ctrl->m_InitCameraRote);
}

}  // namespace
}  // namespace CarGame::testing_camera
