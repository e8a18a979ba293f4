// The desktop advert service through the bridge: readiness by its switch, and each kind
// of advert answered with its messages, the closing ones after one second of game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "sdk/AdService.h"
#include "sdk_platform/PlatformTestSupport.h"

namespace sdk {
namespace {

using platformtest::MessageRecorder;
using Strings = std::vector<std::string>;

// Drives the advert service as game code would: calls go by method name through the bridge, and
// answers come back as scene messages while frames run. The harness registers the service on a
// headless host, puts a recorder on the object named by the config's receiver, and fetches the
// advert object through the class's static method. A test then makes a call, runs a counted number
// of frames and compares the recorded messages in order, sometimes with their frames. Until a
// frame runs nothing is recorded, so state queries cover the time before that. Each harness has
// its own host, so no advert carries over between them.
class AdServiceHarness {
public:
    explicit AdServiceHarness(int fps = 60, AdServiceConfig config = {}) : host(engine::HeadlessConfig{fps}) {
        service = AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(), config);
        recorder = host.GetScene().CreateGameObject(config.receiver)->AddComponent<MessageRecorder>();
        ads = host.GetBridge().CallStatic(AdService::kClassName, AdService::kInstanceMethod).AsHandle();
    }

    engine::NativeResult Call(std::string_view method, engine::NativeBridge::Args args = {}) {
        return host.GetBridge().Call(ads, method, args);
    }
    // An answer without a boolean counts as not ready, so a failed call and a plain false look
    // alike here. Tests that care about the difference check the result of Call() instead.
    bool Ready(std::string_view method) {
        return Call(method, {std::string("life")}).AsBool().value_or(false);
    }

    engine::HeadlessHost host;
    std::shared_ptr<AdService> service;
    MessageRecorder* recorder = nullptr;
    engine::NativeHandle ads;
};

class AdServiceTest : public testing::Test {
protected:
    AdServiceTest() { engine::SetLogThreshold(engine::LogLevel::Error); }
    ~AdServiceTest() override { engine::SetLogThreshold(m_Threshold); }
    // Initialised before the constructor body runs, so it holds the threshold from before the
    // test, which the destructor puts back.
    const engine::LogLevel m_Threshold = engine::GetLogThreshold();
};

const char* const kReadinessMethods[] = {"VelbriskIsRewardADReady", "VelbriskIsIntertitialADReady",
                                         "VelbriskIsNativeADReady"};

TEST_F(AdServiceTest, NothingIsReadyUnlessTheSwitchSaysSo) {
    AdServiceHarness off;
    ASSERT_TRUE(off.service);
    ASSERT_TRUE(off.ads);
    for (const char* m : kReadinessMethods) EXPECT_FALSE(off.Ready(m)) << m;

    // The first config field is the readiness switch. This harness starts on and is turned off,
    // the other starts off and is turned on, so both directions are covered at run time.
    AdServiceHarness on(60, AdServiceConfig{true});
    for (const char* m : kReadinessMethods) EXPECT_TRUE(on.Ready(m)) << m;
    on.service->SetReady(false);
    for (const char* m : kReadinessMethods) EXPECT_FALSE(on.Ready(m)) << m;
    off.service->SetReady(true);
    for (const char* m : kReadinessMethods) EXPECT_TRUE(off.Ready(m)) << m;

    EXPECT_FALSE(off.Call("VelbriskIsRewardADReady", {}).ok) << "a placement is required";
}

TEST_F(AdServiceTest, AnAdvertThatIsNotReadyIsNotShownAndNotAnswered) {
    AdServiceHarness h;
    for (const char* m : {"VelbriskShowRewardAdZindle", "VelbriskShowInterstitialZindle",
                          "VelbriskShowNativeZindle", "VelbriskShowSplashADWithZindle"}) {
        EXPECT_TRUE(h.Call(m, {std::string("life")}).ok) << m;
        EXPECT_FALSE(h.service->IsShowing()) << m;
    }
    // Two seconds at 60 frames a second, twice an advert's length, so a late opening or closing
    // message would show up too.
    h.host.RunFrames(120);
    EXPECT_TRUE(h.recorder->received.empty());
}

// A rewarded advert: open at once, then complete and close one second of game time
// after the open arrived, counted in frames at the host's rate.
class RewardTimelineTest : public AdServiceTest, public testing::WithParamInterface<int> {};

TEST_P(RewardTimelineTest, CompleteAndCloseArriveOneSecondOfFramesAfterTheOpen) {
    // The frame sums below count from the open. At 60: 1 frame opens, 29 more make 30 (half), 30
    // more make 60 with nothing new, and the 61st brings the closing pair, 60 frames after the
    // open. At 30 the totals are 15, 30 and 31.
    const int fps = GetParam();
    AdServiceHarness h(fps, AdServiceConfig{true});
    ASSERT_TRUE(h.Call("VelbriskShowRewardAdZindle", {std::string("life")}).ok);
    ASSERT_TRUE(h.service->IsShowing());
    EXPECT_FALSE(h.service->IsReady()) << "one advert at a time";
    EXPECT_TRUE(h.recorder->received.empty()) << "answers come through the queue, never inside the call";

    h.host.RunFrame();
    ASSERT_EQ(h.recorder->Arguments(), Strings{"Velbrisk_REWARD_OPEN"});
    EXPECT_EQ(h.recorder->received[0].method, "VelbriskCallback");
    const long long openFrame = h.recorder->received[0].frame;

    h.host.RunFrames(fps / 2 - 1);  // half a second since the open
    std::optional<AdStandIn> standIn = h.service->GetStandIn();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->kind, AdKind::Reward);
    EXPECT_EQ(standIn->placement, "life");
    // At 60 frames a second 30 frames have run, the opening one included, which leaves 30/60 of a
    // second.
    EXPECT_NEAR(standIn->remainingSeconds, 0.5, 1e-4);

    h.host.RunFrames(fps - fps / 2);  // up to the last frame before one second is up
    EXPECT_EQ(h.recorder->received.size(), 1u) << "nothing arrives early";
    h.host.RunFrame();
    ASSERT_EQ(h.recorder->Arguments(),
              (Strings{"Velbrisk_REWARD_OPEN", "Velbrisk_REWARD_COMPLETE", "Velbrisk_REWARD_CLOSE"}));
    // Complete and close share one frame, so only their order in the list tells them apart.
    EXPECT_EQ(h.recorder->received[1].frame, openFrame + fps);
    EXPECT_EQ(h.recorder->received[2].frame, openFrame + fps);
    EXPECT_FALSE(h.service->IsShowing());
    EXPECT_TRUE(h.service->IsReady());

    h.host.RunFrames(2 * fps);
    EXPECT_EQ(h.recorder->received.size(), 3u) << "answered once";
}

// Rates must be even. The test halves them as integers, and at 25 it would have run 12 frames,
// leaving 0.52 seconds instead of 0.5.
INSTANTIATE_TEST_SUITE_P(FrameRates, RewardTimelineTest, testing::Values(60, 30));

TEST_F(AdServiceTest, OtherFullScreenKindsOpenThenCloseAfterOneSecond) {
    struct Case {
        const char* method;
        AdKind kind;
        Strings messages;
    };
    const Case cases[] = {
        {"VelbriskShowInterstitialZindle",
         AdKind::Interstitial,
         {"Velbrisk_INTERSTITIAL_OPEN", "Velbrisk_INTERSTITIAL_CLOSE"}},
        {"VelbriskShowNativeZindle", AdKind::Native, {"Velbrisk_NATIVE_OPEN", "Velbrisk_NATIVE_CLOSE"}},
        {"VelbriskShowSplashADWithZindle", AdKind::Splash, {"Velbrisk_SPLASH_OPEN", "Velbrisk_SPLASH_CLOSE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A fresh harness for each case, so the recorder starts empty and the message count below
        // belongs to this kind alone.
        AdServiceHarness h(30, AdServiceConfig{true});
        h.Call(c.method, {std::string("PlayingToHome")});
        ASSERT_TRUE(h.service->GetStandIn());
        EXPECT_EQ(h.service->GetStandIn()->kind, c.kind);
        // The open arrives in the first frame and the close 30 frames later, in the 31st.
        h.host.RunFrames(31);
        EXPECT_EQ(h.recorder->Arguments(), c.messages);
        ASSERT_EQ(h.recorder->received.size(), 2u);
        EXPECT_EQ(h.recorder->received[1].frame - h.recorder->received[0].frame, 30);
    }
}

TEST_F(AdServiceTest, ASecondShowWhileOneIsUpIsRefused) {
    AdServiceHarness h(60, AdServiceConfig{true});
    h.Call("VelbriskShowRewardAdZindle", {std::string("life")});
    // Made before any frame has run: the first advert already holds the place from its own call
    // on, not from the arrival of its open message. An accepted second show would add interstitial
    // messages to the list below.
    h.Call("VelbriskShowInterstitialZindle", {std::string("life")});
    h.host.RunFrames(61);
    EXPECT_EQ(h.recorder->Arguments(),
              (Strings{"Velbrisk_REWARD_OPEN", "Velbrisk_REWARD_COMPLETE", "Velbrisk_REWARD_CLOSE"}));
}

TEST_F(AdServiceTest, AStandInClosedEarlyEarnsNothing) {
    AdServiceHarness h(60, AdServiceConfig{true});
    h.Call("VelbriskShowRewardAdZindle", {std::string("life")});
    h.host.RunFrames(10);
    EXPECT_TRUE(h.service->SkipStandIn());
    EXPECT_FALSE(h.service->SkipStandIn());
    // Runs well past the original one second: a countdown that outlived the skip would add a
    // complete or a second close.
    h.host.RunFrames(120);
    EXPECT_EQ(h.recorder->Arguments(), (Strings{"Velbrisk_REWARD_OPEN", "Velbrisk_REWARD_CLOSE"}));
}

TEST_F(AdServiceTest, CancellingASplashClosesItAndOnlyASplash) {
    AdServiceHarness h(60, AdServiceConfig{true});
    // Must leave nothing behind: the splash shown next still opens and stays up until its own
    // cancel.
    h.Call("VelbriskCancelSplashADWithZindle");  // nothing showing
    h.Call("VelbriskShowSplashADWithZindle", {std::string("launch")});
    h.host.RunFrames(5);
    h.Call("VelbriskCancelSplashADWithZindle");
    // Past the splash's full second, so a close by the timer on top of the one by the cancel would
    // be seen.
    h.host.RunFrames(120);
    EXPECT_EQ(h.recorder->Arguments(), (Strings{"Velbrisk_SPLASH_OPEN", "Velbrisk_SPLASH_CLOSE"}));

    // Drops the splash's messages so that the next comparison lists the native advert's alone.
    h.recorder->received.clear();
    h.Call("VelbriskShowNativeZindle", {std::string("PlayingToHome")});
    h.Call("VelbriskCancelSplashADWithZindle");
    EXPECT_TRUE(h.service->IsShowing()) << "a native advert is not a splash";
    // The native advert runs its full second despite the cancel: open in the first of these
    // frames, close in the 61st.
    h.host.RunFrames(61);
    EXPECT_EQ(h.recorder->Arguments(), (Strings{"Velbrisk_NATIVE_OPEN", "Velbrisk_NATIVE_CLOSE"}));
}

TEST_F(AdServiceTest, BannersAnswerEachChangeOnce) {
    AdServiceHarness h;  // banners do not wait for readiness
    h.Call("VelbriskShowBannerView");
    h.Call("VelbriskShowBannerView");
    // The state changes inside the call, while the message waits for the next frame.
    EXPECT_TRUE(h.service->IsBannerShown());
    h.host.RunFrame();
    h.Call("VelbriskHideBannerView");
    h.Call("VelbriskHideBannerView");
    EXPECT_FALSE(h.service->IsBannerShown());
    h.host.RunFrame();
    EXPECT_EQ(h.recorder->Arguments(), (Strings{"Velbrisk_BANNER_OPEN", "Velbrisk_BANNER_CLOSE"}));
    // Frames count from 0, so the open came in frame 0 and the close in frame 1.
    EXPECT_EQ(h.recorder->received[1].frame, 1);
}

TEST_F(AdServiceTest, BadCallsFailWithoutAnswers) {
    AdServiceHarness h(60, AdServiceConfig{true});
    EXPECT_FALSE(h.Call("VelbriskShowRewardAdZindle", {}).ok);
    // A placement must be text; a number is refused just like a missing argument.
    EXPECT_FALSE(h.Call("VelbriskShowRewardAdZindle", {7}).ok);
    EXPECT_TRUE(h.Call("VelbriskNoSuchAdvert", {}).noSuchMethod);
    EXPECT_FALSE(h.host.GetBridge().CallStatic(AdService::kClassName, "instance").ok)
        << "the advert class hands its object out by getInstance only";
    // More than one second at this rate, so neither an opening nor a closing message of a refused
    // call could still be on its way.
    h.host.RunFrames(70);
    EXPECT_TRUE(h.recorder->received.empty());
    EXPECT_FALSE(AdService::Register(h.host.GetBridge(), h.host.GetMessages(), h.host.GetMainLoop(), {}))
        << "one advert class per bridge";
}

// The desktop window: rewarded placements play their stand-in; banners and the other
// full-screen kinds are never ready and a show call is answered at once as closed.
TEST_F(AdServiceTest, RewardedOnlyPlaysRewardsAndAnswersTheRestAsClosed) {
    AdServiceConfig config;
    // Readiness is on, so the kinds reported as not ready below are held back by rewardedOnly
    // alone.
    config.ready = true;
    config.rewardedOnly = true;
    AdServiceHarness h(60, config);
    EXPECT_TRUE(h.Ready("VelbriskIsRewardADReady"));
    EXPECT_FALSE(h.Ready("VelbriskIsIntertitialADReady"));
    EXPECT_FALSE(h.Ready("VelbriskIsNativeADReady"));

    for (const char* m :
         {"VelbriskShowInterstitialZindle", "VelbriskShowNativeZindle", "VelbriskShowSplashADWithZindle"})
        ASSERT_TRUE(h.Call(m, {std::string("launch")}).ok) << m;
    ASSERT_TRUE(h.Call("VelbriskShowBannerView").ok);
    // Adds no message: the refused show was already answered as closed and no banner is up. The
    // five calls therefore give four messages, all delivered in one frame in call order.
    ASSERT_TRUE(h.Call("VelbriskHideBannerView").ok);
    EXPECT_FALSE(h.service->IsShowing());
    EXPECT_FALSE(h.service->IsBannerShown());
    h.host.RunFrame();
    EXPECT_EQ(h.recorder->Arguments(), (Strings{"Velbrisk_INTERSTITIAL_CLOSE", "Velbrisk_NATIVE_CLOSE",
                                                "Velbrisk_SPLASH_CLOSE", "Velbrisk_BANNER_CLOSE"}));

    // The refused kinds never took the single advert place, so a reward can start straight after
    // them.
    ASSERT_TRUE(h.Call("VelbriskShowRewardAdZindle", {std::string("life")}).ok);
    EXPECT_TRUE(h.service->IsShowing());
    h.host.RunFrames(61);
    EXPECT_EQ(h.recorder->Arguments(),
              (Strings{"Velbrisk_INTERSTITIAL_CLOSE", "Velbrisk_NATIVE_CLOSE", "Velbrisk_SPLASH_CLOSE",
                       "Velbrisk_BANNER_CLOSE", "Velbrisk_REWARD_OPEN", "Velbrisk_REWARD_COMPLETE",
                       "Velbrisk_REWARD_CLOSE"}));
}

}  // namespace
}  // namespace sdk
