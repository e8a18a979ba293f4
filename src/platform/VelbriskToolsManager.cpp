#include "platform/VelbriskToolsManager.h"

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"

namespace CarGame {

void VelbriskToolsManager::ForgetScene() {
    s_ResolvedScene = nullptr;
    s_ResolvedBridge = nullptr;
    s_ToolsInstance = {};
    s_CurrentActivity = {};
}

engine::NativeBridge* VelbriskToolsManager::Tools() {
    static const bool forgetsScenes =
        (GameScene::RegisterSceneReset(&VelbriskToolsManager::ForgetScene), true);
    (void)forgetsScenes;
    engine::Scene* scene = GameScene::Get();
    engine::NativeBridge* bridge = scene != nullptr ? scene->GetService<engine::NativeBridge>() : nullptr;
    if (bridge == nullptr) return nullptr;
    // Asked for once per scene and bridge: a handle kept from an earlier scene's bridge
    // could name another object in this one.
    if (s_ResolvedScene == scene && s_ResolvedBridge == bridge) return s_ToolsInstance ? bridge : nullptr;
    s_ResolvedScene = scene;
    s_ResolvedBridge = bridge;
    s_ToolsInstance = {};
    s_CurrentActivity = {};
    if (!bridge->IsClassAvailable(kNativeClassName)) return nullptr;
    s_ToolsInstance = bridge->CallStatic(kNativeClassName, "instance").AsHandle();
    if (bridge->IsClassAvailable(kPlayerClassName))
        s_CurrentActivity = bridge->GetStaticField(kPlayerClassName, "currentActivity").AsHandle();
    return s_ToolsInstance ? bridge : nullptr;
}

// One argument list reused for every vibration, made when the native tools are first
// looked up (the level build), not at the first vibration of a run.
engine::NativeBridge::Args& VelbriskToolsManager::VibrationArgs() {
    static engine::NativeBridge::Args args(2);
    return args;
}

void VelbriskToolsManager::Vibrator(int64_t milliseconds) {
    engine::NativeBridge* bridge = Tools();
    if (bridge == nullptr) return;
    engine::NativeBridge::Args& args = VibrationArgs();
    args[0] = engine::NativeValue(s_CurrentActivity);
    args[1] = engine::NativeValue(static_cast<long long>(milliseconds));
    bridge->Call(s_ToolsInstance, "VelbriskVibrator", args);
}

std::string VelbriskToolsManager::GetAppVersion() {
    engine::NativeBridge* bridge = Tools();
    if (bridge == nullptr) return std::string(kDefaultAppVersion);
    const engine::NativeResult answer =
        bridge->Call(s_ToolsInstance, "VelbriskGetVersionName", {s_CurrentActivity});
    if (const std::string* version = answer.AsString()) return *version;
    // A failed call is logged by the bridge; an answer of the wrong kind is logged here.
    if (answer.ok)
        Tools::Debug(
            GlobalEnum::DebugColor::Yellow,
            "VelbriskToolsManager: the version answer is not text; using " + std::string(kDefaultAppVersion));
    return std::string(kDefaultAppVersion);
}

void VelbriskToolsManager::TurnToStoreDetail(std::string appid) {
    (void)appid;
    engine::NativeBridge* bridge = Tools();
    if (bridge == nullptr) return;
    bridge->Call(s_ToolsInstance, "VelbriskTurnToStoreDetail", {s_CurrentActivity});
}

float VelbriskToolsManager::GetStatusBarHeight() {
    engine::NativeBridge* bridge = Tools();
    if (bridge == nullptr) return 0.0f;
    const engine::NativeResult answer =
        bridge->Call(s_ToolsInstance, "VelbriskGetStatusBarHeight", {s_CurrentActivity});
    if (const std::optional<double> height = answer.AsNumber()) return static_cast<float>(*height);
    if (answer.ok)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "VelbriskToolsManager: the status bar answer is not a number; using 0");
    return 0.0f;
}

}  // namespace CarGame
