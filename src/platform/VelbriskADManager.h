// The game's advert wrapper: asks the native advert object whether an advert is ready,
// shows it by placement, and turns the SDK's advert messages into one-shot callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/NativeObjectRef.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace CarGame {

class VelbriskADManager : public engine::Component {
public:
    using AdCallBack = std::function<void()>;

    // The scene object the SDK addresses its advert messages to, and the method it calls.
    static constexpr std::string_view kObjectName = "VelbriskADManager";
    static constexpr std::string_view kCallbackMethod = "VelbriskCallback";
    static constexpr std::string_view kNativeClassName = "com.tamzel.velbrisk.VelbriskMediationManager";
    static constexpr std::string_view kInstanceMethod = "getInstance";
    // Tag of the log line each message gets: four equals signs and the engine's name.
    static constexpr std::string_view kCallbackLogTag = "====QuorrandCallback:";

    static constexpr std::string_view INTERSTITIAL_OPEN = "Velbrisk_INTERSTITIAL_OPEN";
    static constexpr std::string_view INTERSTITIAL_CLOSE = "Velbrisk_INTERSTITIAL_CLOSE";
    static constexpr std::string_view NATIVE_OPEN = "Velbrisk_NATIVE_OPEN";
    static constexpr std::string_view NATIVE_CLOSE = "Velbrisk_NATIVE_CLOSE";
    static constexpr std::string_view REWARD_OPEN = "Velbrisk_REWARD_OPEN";
    static constexpr std::string_view REWARD_COMPLETE = "Velbrisk_REWARD_COMPLETE";
    static constexpr std::string_view REWARD_CLOSE = "Velbrisk_REWARD_CLOSE";
    static constexpr std::string_view BANNER_OPEN = "Velbrisk_BANNER_OPEN";
    static constexpr std::string_view BANNER_CLOSE = "Velbrisk_BANNER_CLOSE";
    static constexpr std::string_view SPLASH_OPEN = "Velbrisk_SPLASH_OPEN";
    static constexpr std::string_view SPLASH_CLOSE = "Velbrisk_SPLASH_CLOSE";

    // The placements this game shows adverts for.
    static constexpr std::string_view PlacementLife = "life";  // rewarded: extra hearts
    static constexpr std::string_view PlacementPlayingToHome =
        "PlayingToHome";                                           // native: level left for home
    static constexpr std::string_view PlacementLaunch = "launch";  // splash: first home screen
    static constexpr std::string_view PlacementStart = "start";    // splash: app to background

    // The wrapper every caller uses: the first one created, never replaced while it lives.
    static inline VelbriskADManager* instance = nullptr;

    // Creates the wrapper on a new object named kObjectName, so the SDK's messages find it.
    static VelbriskADManager* Create(engine::Scene& scene, engine::Transform* parent = nullptr);

    // The native advert object, obtained when the wrapper wakes; empty without the SDK.
    NativeObjectRef AndroidAdsManager;

    // One-shot slots: a caller stores its callback, then shows; the matching message
    // calls it once and empties it. Storing replaces what was there.
    AdCallBack onInterstitialOpen;
    AdCallBack onInterClose;
    AdCallBack onNativeOpen;
    AdCallBack onNativeClose;
    AdCallBack onRewardOpen;
    AdCallBack onRewardComplete;
    AdCallBack onRewardClose;
    AdCallBack onBannerOpen;
    AdCallBack onBannerClose;
    AdCallBack onSplashOpen;
    AdCallBack onSplashClose;

    // Readiness for the placement; false without the native object.
    bool IsAvailableRewardVideo(std::string_view scenes) const;
    bool IsAvailableIntertitial(std::string_view scenes) const;
    bool IsAvailableNative(std::string_view scenes) const;

    // Show calls; without the native object nothing is shown and no message comes.
    void ShowRewardVideo(std::string_view scenes);
    void ShowInterstitial(std::string_view scenes);
    void ShowNative(std::string_view scenes);
    void ShowSplashView(std::string_view scenes);
    void ShowBannerView();
    void HideBannerView();
    void CancelSplashView();

    // The SDK's advert message: logged, then the slot it names (if any) is called once
    // and emptied. Unknown messages change nothing.
    void VelbriskCallback(const std::string& message);

    bool OnMessage(std::string_view method, const std::string& argument) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace CarGame
