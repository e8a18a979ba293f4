/*
 * Sends advert requests to a native object by method name and routes the text messages that come
 * back to stored callbacks. Awake obtains the native object that the readiness queries and show
 * calls use. The results of the show calls are dropped, so what happened is learnt only from
 * messages, which pass from OnMessage to VelbriskCallback and are matched there against kRoutes.
 */
#include "platform/VelbriskADManager.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

using Self = VelbriskADManager;

// Holds a pointer to member rather than to a callback, so one constant table serves whichever
// wrapper receives the message.
struct MessageRoute {
    std::string_view message;
    Self::AdCallBack Self::*slot;
};

// The size must equal the number of rows: a spare row would hold an empty text and a null slot,
// and an empty message would match it.
constexpr std::array<MessageRoute, 11> kRoutes{{
    {Self::INTERSTITIAL_OPEN, &Self::onInterstitialOpen},
    {Self::INTERSTITIAL_CLOSE, &Self::onInterClose},
    {Self::NATIVE_OPEN, &Self::onNativeOpen},
    {Self::NATIVE_CLOSE, &Self::onNativeClose},
    {Self::REWARD_OPEN, &Self::onRewardOpen},
    {Self::REWARD_COMPLETE, &Self::onRewardComplete},
    {Self::REWARD_CLOSE, &Self::onRewardClose},
    {Self::BANNER_OPEN, &Self::onBannerOpen},
    {Self::BANNER_CLOSE, &Self::onBannerClose},
    {Self::SPLASH_OPEN, &Self::onSplashOpen},
    {Self::SPLASH_CLOSE, &Self::onSplashClose},
}};

}  // namespace

VelbriskADManager* VelbriskADManager::Create(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* go = scene.CreateGameObject(std::string(kObjectName), parent);
    return go->AddComponent<VelbriskADManager>();
}

// A second wrapper still obtains its own native object but does not take over instance.
void VelbriskADManager::Awake() {
    if (instance == nullptr) instance = this;
    AndroidAdsManager = NativeObjectRef::Obtain(GetScene().GetService<engine::NativeBridge>(),
                                                kNativeClassName, kInstanceMethod, "VelbriskADManager");
}

// Only the published wrapper clears the pointer, so destroying another leaves it intact.
void VelbriskADManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Asked of the native side each time; no readiness is remembered here.
bool VelbriskADManager::IsAvailableRewardVideo(std::string_view scenes) const {
    return AndroidAdsManager.CallBool("VelbriskIsRewardADReady", {scenes});
}

bool VelbriskADManager::IsAvailableIntertitial(std::string_view scenes) const {
    return AndroidAdsManager.CallBool("VelbriskIsIntertitialADReady", {scenes});
}

bool VelbriskADManager::IsAvailableNative(std::string_view scenes) const {
    return AndroidAdsManager.CallBool("VelbriskIsNativeADReady", {scenes});
}

void VelbriskADManager::ShowRewardVideo(std::string_view scenes) {
    AndroidAdsManager.CallWithStrings("VelbriskShowRewardAdZindle", {scenes});
}

void VelbriskADManager::ShowInterstitial(std::string_view scenes) {
    AndroidAdsManager.CallWithStrings("VelbriskShowInterstitialZindle", {scenes});
}

void VelbriskADManager::ShowNative(std::string_view scenes) {
    AndroidAdsManager.CallWithStrings("VelbriskShowNativeZindle", {scenes});
}

void VelbriskADManager::ShowSplashView(std::string_view scenes) {
    AndroidAdsManager.CallWithStrings("VelbriskShowSplashADWithZindle", {scenes});
}

void VelbriskADManager::ShowBannerView() {
    AndroidAdsManager.Call("VelbriskShowBannerView");
}

void VelbriskADManager::HideBannerView() {
    AndroidAdsManager.Call("VelbriskHideBannerView");
}

void VelbriskADManager::CancelSplashView() {
    AndroidAdsManager.Call("VelbriskCancelSplashADWithZindle");
}

void VelbriskADManager::VelbriskCallback(const std::string& message) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, std::string(kCallbackLogTag) + message);
    for (const MessageRoute& route : kRoutes) {
        if (route.message != message) continue;
        // Emptied before the call, so a callback that stores a new one keeps it.
        AdCallBack taken = std::move(this->*route.slot);
        // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
        this->*route.slot = nullptr;
        // Calling an empty std::function would throw, and a slot may never have been filled.
        if (taken) taken();
        return;
    }
}

// True means the method name was ours, even when the text matches no route.
bool VelbriskADManager::OnMessage(std::string_view method, const std::string& argument) {
    if (method != kCallbackMethod) return false;
    VelbriskCallback(argument);
    return true;
}

}  // namespace CarGame
