// The game's spine: device settings, the game clock through the level's life-cycle
// events, the midnight countdown, and focus and background handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fx/EffectPlayer.h"
#include "audio_fx/EffectsMgr.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "foundation/EventManager.h"
#include "foundation/GameClock.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace CarGame {
namespace {

// Listens to the events the root broadcasts and records them.
struct Listener {
    int progress = 0;
    int pauses = 0;
    std::vector<std::string> countdown;
    void OnProgress() { ++progress; }
    void OnPause() { ++pauses; }
    void OnTime(const std::string& t) { countdown.push_back(t); }
    // The events are static and outlive this object, and each binding holds its address. The
    // destructor therefore has to take the same three handlers off again, or a later test's
    // broadcast would call into a dead Listener.
    Listener() {
        EventManager::OnUpdateGameProgress.AddEventHandler(Action<>::Bind(this, &Listener::OnProgress));
        EventManager::OnApplicationPauseNotify.AddEventHandler(Action<>::Bind(this, &Listener::OnPause));
        EventManager::OnCntTimeNotity.AddEventHandler(Action<const std::string&>::Bind(this, &Listener::OnTime));
    }
    ~Listener() {
        EventManager::OnUpdateGameProgress.RemoveEventHandler(Action<>::Bind(this, &Listener::OnProgress));
        EventManager::OnApplicationPauseNotify.RemoveEventHandler(Action<>::Bind(this, &Listener::OnPause));
        EventManager::OnCntTimeNotity.RemoveEventHandler(Action<const std::string&>::Bind(this, &Listener::OnTime));
    }
};

class GameRootTest : public ::testing::Test {
protected:
    // The memory size goes in before the build because the root picks its device settings from it
    // while the scene is built. The default of 8192 lies well above the 2400 MB limit, so the
    // other tests run with the large-memory settings.
    void Build(int memoryMB = 8192) {
        host.GetScene().GetApplication().SetSystemMemorySizeMB(memoryMB);
        root = GameSceneBuilder::Build(host.GetScene());
    }
    // Both the clock override and the installed scene are process-wide, so they are cleared here
    // or the next test would inherit them. TearDown runs before the fixture's members are
    // destroyed, so the scene is uninstalled while its host still exists.
    void TearDown() override {
        GameClock::SetNowForTests(std::nullopt);
        GameScene::Install(nullptr);
    }
    engine::HeadlessHost host{{.framesPerSecond = 50}};  // 0.02 s frames
    GameRoot* root = nullptr;
};

TEST_F(GameRootTest, DeviceSettingsFollowTheMemorySize) {
    // 2400 and 2401 pin the limit from both sides: 2400 MB still counts as small and gets 30 fps,
    // one megabyte more gets 60.
    struct Case {
        int mb;
        bool small;
        int fps;
    } cases[] = {{2400, true, 30}, {2401, false, 60}, {1024, true, 30}, {8192, false, 60}};
    for (auto& c : cases) {
        // A fresh host for each case, so no setting carries over from the one before.
        engine::HeadlessHost h;
        h.GetScene().GetApplication().SetSystemMemorySizeMB(c.mb);
        GameRoot* r = GameSceneBuilder::Build(h.GetScene());
        EXPECT_EQ(r->IsSmallMemory, c.small) << c.mb;
        EXPECT_EQ(h.GetScene().GetApplication().GetTargetFrameRate(), c.fps) << c.mb;
        EXPECT_EQ(h.GetScene().GetApplication().GetVSyncCount(), 0);
        EXPECT_FALSE(h.GetScene().GetApplication().GetMultiTouchEnabled());
        EXPECT_EQ(GameRoot::Instance(), r);
        GameScene::Install(nullptr);
    }
}

TEST_F(GameRootTest, ClockRunsOnlyWhileARunIsActive) {
    Build();
    Listener l;
    host.RunFrames(10);
    EXPECT_FLOAT_EQ(root->GameTimer, 0.0f) << "menus: the clock stands";
    EXPECT_EQ(l.progress, 0);

    EventManager::OnBeginGame.BroadCastEvent();
    host.RunFrames(50);
    EXPECT_NEAR(root->GameTimer, 1.0f, 1e-4f);
    // One progress event for each running frame: 50 frames at 0.02 s give 50 events and a clock of
    // 1.0 s.
    EXPECT_EQ(l.progress, 50);

    // Each way of stopping holds the clock; a regain resumes it from where it stood.
    FEvent<>* stops[] = {&EventManager::OnApplicationPauseNotify, &EventManager::OnGameFail};
    for (FEvent<>* stop : stops) {
        stop->BroadCastEvent();
        EXPECT_FALSE(root->IsBeginGame);
        // The first round holds at 1.0 s and resumes to 1.5 s, the second holds at 1.5 s and
        // resumes to 2.0 s. Comparing with the held value keeps the check free of these totals.
        float held = root->GameTimer;
        host.RunFrames(25);
        EXPECT_FLOAT_EQ(root->GameTimer, held);
        EventManager::OnRegainGameNotify.BroadCastEvent();
        host.RunFrames(25);
        EXPECT_NEAR(root->GameTimer, held + 0.5f, 1e-4f);
    }
    // Ending a run stops the clock but keeps the time it reached; going back to zero takes the
    // separate clear event.
    EventManager::OnEndGame.BroadCastEvent();
    float ended = root->GameTimer;
    host.RunFrames(10);
    EXPECT_FLOAT_EQ(root->GameTimer, ended);
    EventManager::OnClearGameNotify.BroadCastEvent();
    EXPECT_FLOAT_EQ(root->GameTimer, 0.0f);
}

TEST_F(GameRootTest, TheSongsProgressRunsToTheLatestRowWhateverTheRowsOrder) {
    Build();
    // The last row in the file is not the latest in time: the progress bar must reach its
    // end where the ending does, at 4 s, not at the last row's 1 s.
    GameDataMgr::Instance()->OnGetCurMusicScore(
        R"([{"ID":1,"t":1,"st":4000,"l":3},{"ID":2,"t":1,"st":1000,"l":3}])");
    host.RunFrames(1);  // the root starts and listens
    EventManager::OnBeginGame.BroadCastEvent();
    host.RunFrames(100);  // 2 s
    ASSERT_NEAR(root->GameTimer, 2.0f, 1e-3f);
    float fraction = 0.0f;
    ASSERT_TRUE(PlayingSubPanel::SongFraction(fraction));
    // 2 s of the latest row's 4 s is 0.5. Measured against the last row's 1 s, the bar would
    // already have been full.
    EXPECT_NEAR(fraction, 0.5f, 1e-3f);
    GameDataMgr::Instance()->OnGetCurMusicScore("[]");
    EXPECT_FALSE(PlayingSubPanel::SongFraction(fraction)) << "no rows, no progress";
}

TEST_F(GameRootTest, MidnightCountdownTicksEachSecondAndStopsAtZero) {
    GameClock::SetNowForTests(GameClock::MakeLocal(2026, 12, 23, 23, 59, 57));
    Build();
    // 23:59:57 leaves 3 s to midnight, and the span is set by the build itself, before a frame has
    // run.
    EXPECT_NEAR(root->secondSpan, 3.0, 1e-6);
    Listener l;
    // Five seconds of frames for a three-second countdown: the two extra seconds show that nothing
    // more is broadcast after zero. The first text is 00:00:02 because a tick comes after its
    // second has passed, not at the start.
    host.RunFrames(50 * 5);
    EXPECT_EQ(l.countdown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00"}));
}

TEST_F(GameRootTest, FocusAndBackgroundPauseOnlyARunningLevel) {
    Build();
    Listener l;
    host.SetFocus(false);
    host.SetPaused(false);
    host.SetPaused(true);
    EXPECT_EQ(l.pauses, 0) << "in the menus nothing is broadcast";

    EventManager::OnBeginGame.BroadCastEvent();
    host.SetFocus(false);
    EXPECT_EQ(l.pauses, 1);
    EXPECT_FALSE(root->IsBeginGame) << "the pause event stops the clock";

    // The focus loss above stopped the run, so it must be resumed first; otherwise the background
    // steps would again be tested without a run.
    EventManager::OnRegainGameNotify.BroadCastEvent();
    host.SetPaused(true);
    EXPECT_EQ(l.pauses, 1) << "going to the background does not pause by itself";
    host.SetPaused(false);
    EXPECT_EQ(l.pauses, 2) << "coming back during a run pauses it";
}

TEST_F(GameRootTest, TapsShowTheRippleWhereTheyEndOnlyOutsideARun) {
    Build();
    host.RunFrames(2);
    EffectPlayer* ripple = EffectsMgr::Instance()->Find(GlobalEnum::EffectsType::UiClick);
    ASSERT_NE(ripple, nullptr);
    engine::Input& input = host.GetInput();
    // Press and release are posted with frames between them, so the engine sees a finger held down
    // and then lifted, and the two frames after the release let the ripple react before the test
    // looks at it.
    auto tap = [&](float x, float y) {
        input.Post(engine::InputEvent::FingerDown(0, {x, y}));
        host.RunFrames(2);
        input.Post(engine::InputEvent::FingerUp(0, {x, y}));
        host.RunFrames(2);
    };
    tap(300, 900);
    EXPECT_TRUE(ripple->GetGameObject().ActiveInHierarchy()) << "shown at the release";
    const engine::Vector3 first = ripple->GetTransform().GetPosition();
    tap(800, 400);
    EXPECT_NE(ripple->GetTransform().GetPosition(), first) << "moved to the new release point";

    // The second tap's ripple may still be showing. It is hidden first, so an active ripple after
    // the next tap could only come from that tap.
    ripple->OnStop();
    EventManager::OnBeginGame.BroadCastEvent();
    tap(300, 900);
    EXPECT_FALSE(ripple->GetGameObject().ActiveInHierarchy()) << "no ripple during a run";
    EventManager::OnEndGame.BroadCastEvent();
}

TEST_F(GameRootTest, HandlersLeaveWithTheRootObject) {
    Build();
    // Deactivating the object takes its handlers off the events, and activating it puts them back.
    // A begin broadcast in between is lost rather than queued, which is why the test broadcasts it
    // again.
    root->GetGameObject().SetActive(false);
    EventManager::OnBeginGame.BroadCastEvent();
    EXPECT_FALSE(root->IsBeginGame);
    root->GetGameObject().SetActive(true);
    EventManager::OnBeginGame.BroadCastEvent();
    EXPECT_TRUE(root->IsBeginGame);
    EventManager::OnEndGame.BroadCastEvent();
}

}  // namespace
}  // namespace CarGame
