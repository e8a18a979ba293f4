// The 3-second lead-in from the start button to the run: its timing at different frame
// rates, the cameras and sound it uses, and its cancellation when the level is left.
#include "CameraRigFixture.h"

namespace CarGame::testing_camera {
namespace {

using State = GlobalEnum::PlayingPanelState;

// Frames run from OnReadyGame until OnBeginGame was seen, or -1 within maxFrames.
int FramesUntilBegin(CameraRig& t, const BeginGameRecorder& rec, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        t.host.RunFrame();
        if (rec.count > 0) return frame;
    }
    return -1;
}

class LeadInAtFrameRate : public ::testing::TestWithParam<int> {};

// The lead-in is a timer of physics steps: it ends on the 150th 0.02 s step after the
// start, which at 50 and 30 fps is exactly the frame that ends the third second, and at
// other rates the frame holding that step.
TEST_P(LeadInAtFrameRate, BeginsExactlyThreeSecondsAfterReady) {
    const int fps = GetParam();
    CameraRig t(fps);
    t.host.RunFrames(7);  // an arbitrary point of the clock
    BeginGameRecorder rec;
    SoundRecorder sounds;

    EventManager::OnReadyGame.BroadCastEvent();
    // The main camera jumps to the driving view while the lead-in camera shows.
    t.ExpectView(t.ctrl->m_SourceFov, t.ctrl->m_SourcePos, t.ctrl->m_SourceRote);
    EXPECT_TRUE(t.ReadyCameraShown());
    EXPECT_FALSE(t.camera->IsEnabled());
    EXPECT_EQ(sounds.played, std::vector<int>{static_cast<int>(GlobalEnum::EffectAudioType::CountDown)});
    EXPECT_TRUE(t.ctrl->IsReadyPending());

    int frames = 0;
    int steps = 0;
    while (rec.count == 0 && frames < 4 * fps) {
        t.host.RunFrame();
        ++frames;
        steps += t.host.GetMainLoop().GetLastPhysicsSteps();
    }
    EXPECT_EQ(steps, 150);
    const float elapsed = static_cast<float>(frames) / static_cast<float>(fps);
    EXPECT_GT(elapsed, 3.0f - 0.02f);
    EXPECT_LE(elapsed, 3.0f + 1e-4f);
    if (fps == 50 || fps == 30) {
        EXPECT_EQ(frames, 3 * fps);
    }

    EXPECT_EQ(rec.count, 1);
    EXPECT_TRUE(t.root->IsBeginGame);
    EXPECT_FALSE(t.ReadyCameraShown());
    EXPECT_TRUE(t.camera->IsEnabled());
    EXPECT_FALSE(t.ctrl->IsReadyPending());

    t.host.RunFrames(5 * fps);
    EXPECT_EQ(rec.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Fps, LeadInAtFrameRate, ::testing::Values(50, 30, 60));

TEST(CameraLeadIn, ASecondReadyRestartsTheCountInsteadOfBeginningTwice) {
    CameraRig t;
    BeginGameRecorder rec;
    EventManager::OnReadyGame.BroadCastEvent();
    t.host.RunFrames(100);  // 2 s
    EventManager::OnReadyGame.BroadCastEvent();
    EXPECT_EQ(FramesUntilBegin(t, rec, 400), 150);
    t.host.RunFrames(200);
    EXPECT_EQ(rec.count, 1);
}

TEST(CameraLeadIn, LeavingTheLevelCancelsThePendingStart) {
    for (State leave : {State::CloseToHome, State::CloseToSettlement}) {
        SCOPED_TRACE(static_cast<int>(leave));
        CameraRig t;
        BeginGameRecorder rec;
        EventManager::OnReadyGame.BroadCastEvent();
        t.host.RunFrames(60);  // 1.2 s into the lead-in
        EventManager::OnSwitchPlayingPanelState.BroadCastEvent(leave);

        EXPECT_FALSE(t.ctrl->IsReadyPending());
        t.ExpectView(t.ctrl->m_InitCameraFov, t.ctrl->m_InitCameraPos, t.ctrl->m_InitCameraRote);
        EXPECT_FALSE(t.ReadyCameraShown());
        EXPECT_TRUE(t.camera->IsEnabled());
        t.host.RunFrames(300);
        EXPECT_EQ(rec.count, 0);
        EXPECT_FALSE(t.root->IsBeginGame);
    }
}

TEST(CameraLeadIn, OtherScreenStatesLeaveTheLeadInRunning) {
    for (State s :
         {State::Ready, State::Game, State::GamePause, State::GameFail, State::GameCountDown, State::None}) {
        SCOPED_TRACE(static_cast<int>(s));
        CameraRig t;
        BeginGameRecorder rec;
        EventManager::OnReadyGame.BroadCastEvent();
        t.host.RunFrames(10);
        EventManager::OnSwitchPlayingPanelState.BroadCastEvent(s);
        t.host.RunFrames(140);
        EXPECT_EQ(rec.count, 1);
    }
}

TEST(CameraLeadIn, ADestroyedRigLeavesNoTimerBehind) {
    CameraRig t;
    BeginGameRecorder rec;
    EventManager::OnReadyGame.BroadCastEvent();
    t.host.RunFrames(10);
    t.host.GetScene().Destroy(t.rig);
    t.host.RunFrames(200);
    EXPECT_EQ(rec.count, 0);
}

}  // namespace
}  // namespace CarGame::testing_camera
