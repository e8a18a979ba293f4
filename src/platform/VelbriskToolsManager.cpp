#include "platform/VelbriskToolsManager.h"

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"

namespace CarGame {

engine::NativeBridge* VelbriskToolsManager::Tools() {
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

void VelbriskToolsManager::Vibrator(int64_t milliseconds) {
    engine::NativeBridge* bridge = Tools();
    if (bridge == nullptr) return;
    // One argument list reused for every vibration.
    static engine::NativeBridge::Args args(2);
    args[0] = engine::NativeValue(s_CurrentActivity);
    args[1] = engine::NativeValue(static_cast<long long>(milliseconds));
    bridge->Call(s_ToolsInstance, "VelbriskVibrator", args);
}

}  // namespace CarGame
