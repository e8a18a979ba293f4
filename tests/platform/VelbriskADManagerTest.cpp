// The game's advert wrapper, alone and wired to the desktop advert service: messages
// reach their own one-shot slot once, the latest caller wins, and a missing SDK leaves
// every call harmless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "platform/VelbriskADManager.h"
#include "sdk/AdService.h"

namespace CarGame {
namespace {

using Mgr = VelbriskADManager;
using Slot = Mgr::AdCallBack Mgr::*;
using Strings = std::vector<std::string>;

// Ties one message text to the wrapper member that should answer it. The slot is a pointer to
// member, so a test can fill, read or clear any slot in a loop through `m.*route.slot`.
struct Route {
    std::string_view message;
    Slot slot;
};

// Eleven messages with eleven different slots. Several tests walk this table, so a message added
// to the wrapper but not listed here would go unchecked by them.
const Route kRoutes[] = {
    {Mgr::INTERSTITIAL_OPEN, &Mgr::onInterstitialOpen},
    {Mgr::INTERSTITIAL_CLOSE, &Mgr::onInterClose},
    {Mgr::NATIVE_OPEN, &Mgr::onNativeOpen},
    {Mgr::NATIVE_CLOSE, &Mgr::onNativeClose},
    {Mgr::REWARD_OPEN, &Mgr::onRewardOpen},
    {Mgr::REWARD_COMPLETE, &Mgr::onRewardComplete},
    {Mgr::REWARD_CLOSE, &Mgr::onRewardClose},
    {Mgr::BANNER_OPEN, &Mgr::onBannerOpen},
    {Mgr::BANNER_CLOSE, &Mgr::onBannerClose},
    {Mgr::SPLASH_OPEN, &Mgr::onSplashOpen},
    {Mgr::SPLASH_CLOSE, &Mgr::onSplashClose},
};

// Records which callback ran, and in which frame.
struct Journal {
    // Filled in step with `frames`: entry i of one belongs to entry i of the other, which lets a
    // test subtract frame numbers by the position of a call.
    Strings calls;
    std::vector<long long> frames;
    const engine::Scene* scene = nullptr;
    // The returned callback holds this journal's address but its own copy of the text. The journal
    // must therefore stay in place while a slot still holds the callback, whereas the string
    // passed in may be temporary.
    Mgr::AdCallBack Note(std::string what) {
        return [this, what] {
            calls.push_back(what);
            // Without a scene the frame is noted as -1, which keeps both lists the same length.
            frames.push_back(scene != nullptr ? scene->GetTime().GetFrameCount() : -1);
        };
    }
};

// Builds a complete host with one wrapper in it, so a test can make as many independent setups as
// it needs, even one per loop step. Registration has to come before `Mgr::Create`, and the service
// pointer stays null when `withSdk` is false.
class AdManagerFixture {
public:
    // withSdk: the desktop advert service is registered before the wrapper wakes.
    AdManagerFixture(bool withSdk, int fps = 60, bool ready = false) : host(engine::HeadlessConfig{fps}) {
        GameScene::Install(&host.GetScene());
        if (withSdk)
            service = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(),
                                               sdk::AdServiceConfig{ready});
        manager = Mgr::Create(host.GetScene());
        // Set last, once the host exists. From here on each noted call carries this scene's frame
        // number.
        journal.scene = &host.GetScene();
    }
    // The destructor body runs before the members are destroyed, so the global scene pointer is
    // cleared while the host it refers to is still alive.
    ~AdManagerFixture() { GameScene::Install(nullptr); }

    // Declared first, so it is built before the other members and destroyed after them. The
    // service is registered with this host's bridge, messages and main loop.
    engine::HeadlessHost host;
    std::shared_ptr<sdk::AdService> service;
    Mgr* manager = nullptr;
    Journal journal;
};

class VelbriskADManagerTest : public testing::Test {
protected:
    VelbriskADManagerTest() { engine::SetLogThreshold(engine::LogLevel::Error); }
    ~VelbriskADManagerTest() override { engine::SetLogThreshold(m_Threshold); }
    // A member initializer runs before the constructor body, so this stores the threshold that was
    // in force before the body sets Error. The destructor can then put it back for the tests that
    // follow.
    const engine::LogLevel m_Threshold = engine::GetLogThreshold();
};

TEST_F(VelbriskADManagerTest, EachMessageCallsItsOwnSlotOnceAndEmptiesOnlyIt) {
    AdManagerFixture f(false);
    Mgr& m = *f.manager;
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(std::string(route.message));
        std::vector<int> counts(std::size(kRoutes), 0);
        // The counters are captured by reference and live for one pass of the outer loop only,
        // which is why the slots are cleared at the end of that pass.
        for (size_t i = 0; i < std::size(kRoutes); ++i) m.*kRoutes[i].slot = [&counts, i] { ++counts[i]; };

        // The first delivery goes through the general message entry and must report it as handled.
        // The repeat goes straight to the method behind it, so both ways in are covered.
        EXPECT_TRUE(m.OnMessage("VelbriskCallback", std::string(route.message)));
        m.VelbriskCallback(std::string(route.message));  // a repeat finds the slot empty
        for (size_t i = 0; i < std::size(kRoutes); ++i) {
            // Slots are compared by member pointer, not by text. For REWARD_OPEN, counter 4 must
            // be 1 and its slot empty, while the other ten counters stay 0 and their slots stay
            // filled.
            const bool mine = kRoutes[i].slot == route.slot;
            EXPECT_EQ(counts[i], mine ? 1 : 0) << kRoutes[i].message;
            EXPECT_EQ(static_cast<bool>(m.*kRoutes[i].slot), !mine) << kRoutes[i].message;
        }
        for (const Route& r : kRoutes) m.*r.slot = nullptr;
    }
}

TEST_F(VelbriskADManagerTest, UnknownMessagesAreLoggedAndChangeNothing) {
    AdManagerFixture f(false);
    Mgr& m = *f.manager;
    int calls = 0;
    for (const Route& r : kRoutes) m.*r.slot = [&calls] { ++calls; };
    // Near misses: a different last word, a lower-case first letter, a trailing space, a missing
    // prefix and no text. They show that the comparison is exact, with no trimming or case
    // folding.
    for (const char* message : {"Velbrisk_REWARD_GIVEN", "velbrisk_REWARD_COMPLETE",
                                "Velbrisk_REWARD_COMPLETE ", "REWARD_COMPLETE", ""}) {
        testing::internal::CaptureStdout();
        m.VelbriskCallback(message);
        const std::string out = testing::internal::GetCapturedStdout();
        // The tag and the message must stand together in one piece. The line has to reach stdout
        // even with the threshold at Error.
        EXPECT_NE(out.find(std::string(Mgr::kCallbackLogTag) + message), std::string::npos) << out;
    }
    EXPECT_FALSE(m.OnMessage("VelbriskOnMusicListData", "Velbrisk_REWARD_COMPLETE"))
        << "only the advert method is the wrapper's";
    EXPECT_EQ(calls, 0);
    for (const Route& r : kRoutes) EXPECT_TRUE(m.*r.slot) << r.message;
}

TEST_F(VelbriskADManagerTest, ACallbackMayStoreItsSuccessorWhileItRuns) {
    AdManagerFixture f(false);
    Mgr& m = *f.manager;
    int first = 0, second = 0;
    // The callback writes to the slot it was called from. This works only if the wrapper empties
    // the slot before calling; emptying it afterwards would wipe out the successor, and `second`
    // would stay 0.
    m.onRewardClose = [&] {
        ++first;
        m.onRewardClose = [&] { ++second; };
    };
    m.VelbriskCallback(std::string(Mgr::REWARD_CLOSE));
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(m.onRewardClose) << "the new registration survives the slot being emptied";
    m.VelbriskCallback(std::string(Mgr::REWARD_CLOSE));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(VelbriskADManagerTest, ReadinessFollowsTheServiceSwitch) {
    // `ready` keeps its default of false, so the service is registered but has no adverts yet.
    // That separates "no advert" from "no service".
    AdManagerFixture f(true);
    ASSERT_EQ(Mgr::instance, f.manager);
    ASSERT_TRUE(f.manager->AndroidAdsManager);
    EXPECT_FALSE(f.manager->IsAvailableRewardVideo(Mgr::PlacementLife));
    EXPECT_FALSE(f.manager->IsAvailableIntertitial(Mgr::PlacementLife));
    EXPECT_FALSE(f.manager->IsAvailableNative(Mgr::PlacementPlayingToHome));
    // One switch governs the three kinds, and the wrapper shows the new state at once, without a
    // frame being run.
    f.service->SetReady(true);
    EXPECT_TRUE(f.manager->IsAvailableRewardVideo(Mgr::PlacementLife));
    EXPECT_TRUE(f.manager->IsAvailableIntertitial(Mgr::PlacementLife));
    EXPECT_TRUE(f.manager->IsAvailableNative(Mgr::PlacementPlayingToHome));
}

// The screens' rewarded pattern end to end, timed in frames at the host's rate.
class RewardedFlowTest : public VelbriskADManagerTest, public testing::WithParamInterface<int> {};

TEST_P(RewardedFlowTest, TheRewardComesOneSecondAfterTheOpenThenTheClose) {
    const int fps = GetParam();
    AdManagerFixture f(true, fps, true);
    Mgr& m = *f.manager;
    ASSERT_TRUE(m.IsAvailableRewardVideo(Mgr::PlacementLife));
    // The slots are filled before the advert is shown, so that the open message already finds its
    // callback.
    m.onRewardOpen = f.journal.Note("open");
    m.onRewardComplete = f.journal.Note("reward");
    m.onRewardClose = f.journal.Note("restore");
    m.ShowRewardVideo(Mgr::PlacementLife);
    EXPECT_EQ(f.service->GetStandIn()->placement, "life");

    // At 60 frames a second, 60 frames bring the open alone and the 61st brings the reward. At 30
    // the same step falls on frame 31.
    f.host.RunFrames(fps);
    EXPECT_EQ(f.journal.calls, Strings{"open"});
    f.host.RunFrame();
    ASSERT_EQ(f.journal.calls, (Strings{"open", "reward", "restore"}));
    EXPECT_EQ(f.journal.frames[1] - f.journal.frames[0], fps);
    // Reward and close share a frame, and the list above fixes their order: the reward comes
    // first, so the close callback can rely on it having been granted.
    EXPECT_EQ(f.journal.frames[2], f.journal.frames[1]);
    EXPECT_FALSE(m.onRewardOpen || m.onRewardComplete || m.onRewardClose);
}

// Two rates show that the wait is one second of game time. A fixed count of 60 frames would pass
// the first and fail the second.
INSTANTIATE_TEST_SUITE_P(FrameRates, RewardedFlowTest, testing::Values(60, 30));

TEST_F(VelbriskADManagerTest, TheLatestCallerWins) {
    AdManagerFixture f(true, 60, true);
    Mgr& m = *f.manager;
    m.onRewardComplete = f.journal.Note("first caller's reward");
    // Assignment replaces the waiting callback instead of queueing behind it, so the first
    // caller's reward is lost.
    m.onRewardComplete = f.journal.Note("second caller's reward");
    m.ShowRewardVideo(Mgr::PlacementLife);
    f.host.RunFrames(61);
    EXPECT_EQ(f.journal.calls, Strings{"second caller's reward"});
}

TEST_F(VelbriskADManagerTest, AClosedEarlyRewardedAdvertGrantsNothing) {
    AdManagerFixture f(true, 60, true);
    Mgr& m = *f.manager;
    m.onRewardComplete = f.journal.Note("reward");
    m.onRewardClose = f.journal.Note("restore");
    m.ShowRewardVideo(Mgr::PlacementLife);
    f.host.RunFrames(20);
    // Twenty frames are a third of the second needed for the reward. The 60 frames that follow
    // pass the moment it was due, so a late reward would show up in the journal.
    f.service->SkipStandIn();
    f.host.RunFrames(60);
    EXPECT_EQ(f.journal.calls, Strings{"restore"});
    EXPECT_TRUE(m.onRewardComplete) << "still waiting: the next advert's completion would grant it";
}

TEST_F(VelbriskADManagerTest, EveryOtherKindOpensAndCloses) {
    struct Case {
        const char* name;
        // Wraps the call because the kinds have different show methods and placements, while the
        // steps of the test stay the same.
        std::function<void(Mgr&)> show;
        Slot open;
        Slot close;
    };
    const Case cases[] = {
        {"interstitial", [](Mgr& m) { m.ShowInterstitial(Mgr::PlacementLife); }, &Mgr::onInterstitialOpen,
         &Mgr::onInterClose},
        {"native", [](Mgr& m) { m.ShowNative(Mgr::PlacementPlayingToHome); }, &Mgr::onNativeOpen,
         &Mgr::onNativeClose},
        {"splash at launch", [](Mgr& m) { m.ShowSplashView(Mgr::PlacementLaunch); }, &Mgr::onSplashOpen,
         &Mgr::onSplashClose},
        {"splash at start", [](Mgr& m) { m.ShowSplashView(Mgr::PlacementStart); }, &Mgr::onSplashOpen,
         &Mgr::onSplashClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so no callback or running advert carries over from the
        // previous kind.
        AdManagerFixture f(true, 60, true);
        f.manager->*c.open = f.journal.Note("open");
        f.manager->*c.close = f.journal.Note("close");
        c.show(*f.manager);
        f.host.RunFrames(61);
        EXPECT_EQ(f.journal.calls, (Strings{"open", "close"}));
    }

    AdManagerFixture f(true, 60, true);
    f.manager->onSplashClose = f.journal.Note("splash gone");
    f.manager->ShowSplashView(Mgr::PlacementLaunch);
    // Three frames are far fewer than the 61 a splash gets above, so the close seen after the next
    // frame can come only from the cancel.
    f.host.RunFrames(3);
    f.manager->CancelSplashView();
    f.host.RunFrame();
    EXPECT_EQ(f.journal.calls, Strings{"splash gone"}) << "a cancelled splash closes at once";

    f.manager->onBannerOpen = f.journal.Note("banner up");
    f.manager->onBannerClose = f.journal.Note("banner down");
    f.manager->ShowBannerView();
    f.host.RunFrame();
    // Hiding is what brings the banner's close, unlike the kinds above, which close by themselves.
    // The journal still holds the splash entry, so the expected list starts with it.
    f.manager->HideBannerView();
    f.host.RunFrame();
    EXPECT_EQ(f.journal.calls, (Strings{"splash gone", "banner up", "banner down"}));
}

TEST_F(VelbriskADManagerTest, WithoutTheNativeClassNothingAnswersAndOneLineSaysSo) {
    // The fixture's constructor set Error, which would hide a warning. Its destructor still
    // restores the stored threshold after this change.
    engine::SetLogThreshold(engine::LogLevel::Warning);
    // Capture begins before the wrapper is created, so a line written during creation is counted
    // too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // `ready` has no effect here, because no service is registered to receive it. The inner
        // block ends this setup before the output is read, so lines written while it is torn down
        // count as well.
        AdManagerFixture f(false, 60, true);
        Mgr& m = *f.manager;
        EXPECT_FALSE(m.AndroidAdsManager);
        for (const Route& r : kRoutes) m.*r.slot = f.journal.Note(std::string(r.message));
        EXPECT_FALSE(m.IsAvailableRewardVideo(Mgr::PlacementLife));
        EXPECT_FALSE(m.IsAvailableIntertitial(Mgr::PlacementLife));
        EXPECT_FALSE(m.IsAvailableNative(Mgr::PlacementPlayingToHome));
        m.ShowRewardVideo(Mgr::PlacementLife);
        m.ShowInterstitial(Mgr::PlacementLife);
        m.ShowNative(Mgr::PlacementPlayingToHome);
        m.ShowSplashView(Mgr::PlacementLaunch);
        m.CancelSplashView();
        m.ShowBannerView();
        m.HideBannerView();
        // Twice the second that an advert takes, so a delayed answer would have arrived by now.
        f.host.RunFrames(120);
        EXPECT_TRUE(f.journal.calls.empty());
    }
    // The two streams are joined so that the check does not depend on which one the log uses.
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // One newline for the whole run: the ten calls above must not each report the missing class.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("VelbriskADManager"), std::string::npos) << out;
}

}  // namespace
}  // namespace CarGame
