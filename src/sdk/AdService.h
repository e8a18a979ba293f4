// The desktop advert service: answers readiness by a switch and shows a short stand-in
// for each full-screen advert, answering with the SDK's advert messages through the
// bridge's message queue, so every advert flow of the game can be played and tested.
// The stand-in runs on game time (the frames the main loop runs), never the wall clock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeValue.h"
#include "engine/core/MainLoop.h"

namespace engine {
class MessageQueue;
class NativeBridge;
}  // namespace engine

namespace sdk {

enum class AdKind { Reward, Interstitial, Native, Splash };

struct AdServiceConfig {
    bool ready = false;  // whether full-screen adverts are ready at first
    // The desktop window's adverts: only rewarded placements play the stand-in (when
    // ready); the other full-screen kinds are never ready, and a show call of one of them
    // or of the banner shows nothing and answers at once as closed.
    bool rewardedOnly = false;
    // The scene object the messages are addressed to.
    std::string receiver = "VelbriskADManager";
    double standInSeconds = 1.0;  // game time a stand-in stays up
};

// The full-screen advert being shown, for a screen that draws it.
struct AdStandIn {
    AdKind kind;
    std::string placement;
    double remainingSeconds;
};

// The object that the class's static "getInstance" call hands out.
class AdService : public engine::NativeObject, public engine::IFrameHook {
public:
    static constexpr std::string_view kClassName = "com.tamzel.velbrisk.VelbriskMediationManager";
    static constexpr std::string_view kInstanceMethod = "getInstance";
    // The method of the receiver every message goes to.
    static constexpr std::string_view kCallbackMethod = "VelbriskCallback";

    AdService(AdServiceConfig config, engine::MessageQueue& messages);

    // Registers the class under kClassName and hooks the service into the loop's
    // after-update phase; null (and nothing hooked) when the name is taken. The bridge,
    // which keeps the service, must outlive the loop's last frame, or call Uninstall.
    static std::shared_ptr<AdService> Register(engine::NativeBridge& bridge, engine::MessageQueue& messages,
                                               engine::MainLoop& loop, AdServiceConfig config = {});
    void Uninstall(engine::MainLoop& loop);

    engine::NativeResult Call(const engine::NativeCall& call) override;
    // Counts the stand-in's game time; its closing messages are posted in the last frame
    // before its time is up, so they arrive in the frame that starts when it is.
    void OnFrame(engine::FramePhase phase, float dt) override;

    // The readiness switch. Nothing is ready while a stand-in is up: one at a time.
    void SetReady(bool ready);
    bool IsReady() const { return m_Ready && !m_StandIn; }

    bool IsShowing() const { return m_StandIn.has_value(); }
    // The stand-in being shown; none when nothing is.
    std::optional<AdStandIn> GetStandIn() const;
    bool IsBannerShown() const { return m_BannerShown; }
    // Ends the stand-in now, as a player closing it early: its close message only (a
    // rewarded advert earns nothing). False when nothing is shown.
    bool SkipStandIn();

    static std::string_view KindName(AdKind kind);

private:
    struct Showing {
        AdKind kind;
        std::string placement;
        double deadline;  // on m_Clock
    };

    engine::NativeResult Show(AdKind kind, const engine::NativeCall& call);
    engine::NativeResult Ready(AdKind kind, const engine::NativeCall& call) const;
    void Finish(bool earned);
    void CancelSplash();
    void SetBanner(bool shown);
    void Post(std::string_view what);

    AdServiceConfig m_Config;
    engine::MessageQueue& m_Messages;
    bool m_Ready;
    bool m_BannerShown = false;
    std::optional<Showing> m_StandIn;
    double m_Clock = 0.0;  // game seconds this service has seen run
};

}  // namespace sdk
