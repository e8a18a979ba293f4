#include "platform/VelbriskFirebaseRepoter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "foundation/GameScene.h"

namespace CarGame {

namespace {

// The object of the bridge it was obtained from; forgotten when a new scene is
// installed, since a handle means nothing to another bridge.
struct Cached {
    NativeObjectRef ref;
    const engine::NativeBridge* bridge = nullptr;
    bool tried = false;
};

Cached& Cache() {
    static Cached cached;
    static const bool registered = [] {
        GameScene::RegisterSceneReset(+[] { Cache() = Cached{}; });
        return true;
    }();
    (void)registered;
    return cached;
}

}  // namespace

const NativeObjectRef& VelbriskFirebaseRepoter::AnalyitcsInstance() {
    Cached& cached = Cache();
    engine::Scene* scene = GameScene::Get();
    engine::NativeBridge* bridge = scene != nullptr ? scene->GetService<engine::NativeBridge>() : nullptr;
    if (!cached.tried || cached.bridge != bridge) {
        cached.ref =
            NativeObjectRef::Obtain(bridge, kNativeClassName, kInstanceMethod, "VelbriskFirebaseRepoter");
        cached.bridge = bridge;
        cached.tried = true;
    }
    return cached.ref;
}

void VelbriskFirebaseRepoter::LogFirebaseEvent(std::string_view eventName,
                                               const std::optional<std::string>& parameters) {
    const NativeObjectRef& analytics = AnalyitcsInstance();
    if (!analytics) return;
    engine::NativeBridge::Args args{std::string(eventName)};
    if (parameters)
        args.emplace_back(*parameters);
    else
        args.emplace_back();  // the SDK's null
    analytics.Call("VelbriskLogFirebaseEvent", args);
}

void VelbriskFirebaseRepoter::LogUserProperty(std::string_view key, std::string_view value) {
    AnalyitcsInstance().CallWithStrings("VelbriskLogFirebaseUserProperty", {key, value});
}

std::optional<std::string> VelbriskFirebaseRepoter::ParamsText(const EventParams& params) {
    if (params.empty()) return std::nullopt;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) object[key] = value;
    // Keys that are not valid UTF-8 are repaired rather than thrown over.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace CarGame
