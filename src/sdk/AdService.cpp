#include "sdk/AdService.h"

#include <algorithm>
#include <cstdio>

#include <utility>

#include "engine/bridge/MessageQueue.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {

// Closing messages are due once the clock is this close to the deadline: summed frame
// times drift by far less than this, and far less than any frame is long.
constexpr double kDeadlineSlack = 1e-6;

struct KindMessages {
    std::string_view open;
    std::string_view close;
    std::string_view earned;  // empty: the kind earns nothing
};

KindMessages MessagesOf(AdKind kind) {
    switch (kind) {
        case AdKind::Reward:
            return {"Velbrisk_REWARD_OPEN", "Velbrisk_REWARD_CLOSE", "Velbrisk_REWARD_COMPLETE"};
        case AdKind::Interstitial:
            return {"Velbrisk_INTERSTITIAL_OPEN", "Velbrisk_INTERSTITIAL_CLOSE", {}};
        case AdKind::Native:
            return {"Velbrisk_NATIVE_OPEN", "Velbrisk_NATIVE_CLOSE", {}};
        case AdKind::Splash:
            return {"Velbrisk_SPLASH_OPEN", "Velbrisk_SPLASH_CLOSE", {}};
    }
    return {};
}

// Formats on the stack: the banner calls that come with a run's screen changes log
// without touching the heap.
void LogInfo(std::string_view text) {
    char line[512];
    const int n = std::snprintf(line, sizeof line, "adverts: %.*s", static_cast<int>(text.size()), text.data());
    // snprintf returns the length it wanted, not the length it kept: a text of 600 characters
    // gives 609 with the prefix, and the view is cut to the 511 that fit before the terminator. A
    // negative result, an encoding error, logs an empty line.
    engine::Log(engine::LogLevel::Info, std::string_view(line, n < 0 ? 0 : std::min<size_t>(n, sizeof line - 1)));
}

// A placement as a log line shows it: quoted, short, without control characters.
std::string Shown(std::string_view placement) {
    std::string shown(placement.substr(0, 64));
    if (placement.size() > 64) shown += "...";
    // The cast matters where char is signed: bytes of 0x80 and above would otherwise compare as
    // negative and be replaced like control characters.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "'" + shown + "'";
}

}  // namespace

// The native class: its static "getInstance" call gives the one advert object.
class AdServiceClass : public engine::NativeClass {
public:
    explicit AdServiceClass(std::shared_ptr<AdService> service) : m_Service(std::move(service)) {}

    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        if (call.method == AdService::kInstanceMethod)
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Service, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<AdService> m_Service;
};

AdService::AdService(AdServiceConfig config, engine::MessageQueue& messages)
    : m_Config(std::move(config)), m_Messages(messages), m_Ready(m_Config.ready) {}

std::shared_ptr<AdService> AdService::Register(engine::NativeBridge& bridge, engine::MessageQueue& messages,
                                               engine::MainLoop& loop, AdServiceConfig config) {
    auto service = std::make_shared<AdService>(std::move(config), messages);
    if (!bridge.RegisterClass(std::string(kClassName), std::make_unique<AdServiceClass>(service)))
        return nullptr;
    // Hooked last because the loop is handed a bare pointer: when the name is taken, the service
    // may be destroyed on return and must not be left in the loop.
    loop.AddHook(engine::FramePhase::AfterUpdate, service.get());
    return service;
}

void AdService::Uninstall(engine::MainLoop& loop) {
    loop.RemoveHook(this);
}

std::string_view AdService::KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Reward:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Native:
            return "native";
        case AdKind::Splash:
            return "splash";
    }
    return "?";
}

engine::NativeResult AdService::Call(const engine::NativeCall& call) {
    const std::string_view m = call.method;
    if (m == "VelbriskIsRewardADReady") return Ready(AdKind::Reward, call);
    if (m == "VelbriskIsIntertitialADReady") return Ready(AdKind::Interstitial, call);
    if (m == "VelbriskIsNativeADReady") return Ready(AdKind::Native, call);
    if (m == "VelbriskShowRewardAdZindle") return Show(AdKind::Reward, call);
    if (m == "VelbriskShowInterstitialZindle") return Show(AdKind::Interstitial, call);
    if (m == "VelbriskShowNativeZindle") return Show(AdKind::Native, call);
    if (m == "VelbriskShowSplashADWithZindle") return Show(AdKind::Splash, call);
    if (m == "VelbriskShowBannerView") {
        SetBanner(true);
    } else if (m == "VelbriskHideBannerView") {
        SetBanner(false);
    } else if (m == "VelbriskCancelSplashADWithZindle") {
        CancelSplash();
    } else {
        return engine::NativeResult::NoSuchMethod();
    }
    return engine::NativeResult::Ok();
}

// The placement has to be a text but does not affect the answer, since readiness belongs to the
// whole service and not to one placement.
engine::NativeResult AdService::Ready(AdKind kind, const engine::NativeCall& call) const {
    if (call.StringArg(0) == nullptr) return engine::NativeResult::Fail("the placement must be a text");
    if (m_Config.rewardedOnly && kind != AdKind::Reward) return engine::NativeResult::Ok(false);
    return engine::NativeResult::Ok(IsReady());
}

engine::NativeResult AdService::Show(AdKind kind, const engine::NativeCall& call) {
    const std::string* placement = call.StringArg(0);
    if (placement == nullptr) return engine::NativeResult::Fail("the placement must be a text");
    const std::string what = std::string(KindName(kind)) + " advert for " + Shown(*placement);
    if (m_Config.rewardedOnly && kind != AdKind::Reward) {
        LogInfo("no " + what + " on the desktop: answered as closed");
        Post(MessagesOf(kind).close);
        return engine::NativeResult::Ok();
    }
    if (m_StandIn) {
        LogInfo("no " + what + ": a " + std::string(KindName(m_StandIn->kind)) + " advert is showing");
        return engine::NativeResult::Ok();
    }
    if (!m_Ready) {
        LogInfo("no " + what + ": no advert is ready");
        return engine::NativeResult::Ok();
    }
    // With the clock at 12.5 and the default length of 1.0, the deadline is 13.5.
    m_StandIn = Showing{kind, *placement, m_Clock + m_Config.standInSeconds};
    LogInfo("showing a stand-in " + what);
    Post(MessagesOf(kind).open);
    return engine::NativeResult::Ok();
}

void AdService::OnFrame(engine::FramePhase phase, float dt) {
    if (phase != engine::FramePhase::AfterUpdate) return;
    m_Clock += dt;
    // A deadline of 1.0 is met at 0.9999995 but not at 0.99, so a sum of frame times that lands a
    // hair short does not cost one more frame.
    if (m_StandIn && m_Clock >= m_StandIn->deadline - kDeadlineSlack) Finish(true);
}

void AdService::Finish(bool earned) {
    if (!m_StandIn) return;
    const KindMessages messages = MessagesOf(m_StandIn->kind);
    LogInfo(std::string(earned ? "the stand-in " : "closed early: the stand-in ") +
            std::string(KindName(m_StandIn->kind)) + " advert for " + Shown(m_StandIn->placement));
    // The messages and the log line are taken before this, because the kind and the placement go
    // away here. From now on IsReady follows the switch alone.
    m_StandIn.reset();
    if (earned && !messages.earned.empty()) Post(messages.earned);
    Post(messages.close);
}

bool AdService::SkipStandIn() {
    if (!m_StandIn) return false;
    Finish(false);
    return true;
}

// A cancel that arrives during another kind of advert must leave it running, hence the check of
// the kind. A splash earns nothing, so passing false changes the log wording and not the messages.
void AdService::CancelSplash() {
    if (!m_StandIn || m_StandIn->kind != AdKind::Splash) {
        LogInfo("splash cancelled with no splash showing");
        return;
    }
    Finish(false);
}

void AdService::SetBanner(bool shown) {
    if (m_Config.rewardedOnly) {
        // The flag is not set in this mode, so a hide has nothing to take down and stays silent.
        if (!shown) return;
        LogInfo("no banner on the desktop: answered as closed");
        Post("Velbrisk_BANNER_CLOSE");
        return;
    }
    // A repeated show or hide posts nothing, which keeps the open and close messages strictly
    // alternating.
    if (m_BannerShown == shown) {
        LogInfo(shown ? "the banner is already shown" : "the banner is already hidden");
        return;
    }
    m_BannerShown = shown;
    LogInfo(shown ? "banner shown" : "banner hidden");
    Post(shown ? "Velbrisk_BANNER_OPEN" : "Velbrisk_BANNER_CLOSE");
}

void AdService::SetReady(bool ready) {
    m_Ready = ready;
}

std::optional<AdStandIn> AdService::GetStandIn() const {
    if (!m_StandIn) return std::nullopt;
    // With a deadline of 13.5 and the clock at 12.75 this gives 0.75; the result is held at zero
    // or above for whoever displays it.
    const double remaining = m_StandIn->deadline - m_Clock;
    return AdStandIn{m_StandIn->kind, m_StandIn->placement, remaining > 0.0 ? remaining : 0.0};
}

void AdService::Post(std::string_view what) {
    LogInfo("posting " + std::string(what));
    m_Messages.Post(m_Config.receiver, std::string(kCallbackMethod), std::string(what));
}

}  // namespace sdk
