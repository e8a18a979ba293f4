#include "platform/VelbriskToolsManager.h"

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"

namespace CarGame {

engine::NativeBridge* VelbriskToolsManager::Tools() {
    engine::Scene* scene = GameScene::Get();
    engine::NativeBridge* bridge = scene != nullptr ? scene->GetService<engine::NativeBridge>() : nullptr;
    if (bridge == nullptr) return nullptr;
    // Asked for on every use: the SDK hands out its one object under the same handle, and
    // a handle kept from an earlier scene's bridge could name another object in this one.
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
    bridge->Call(
        s_ToolsInstance, "VelbriskVibrator",
        {engine::NativeValue(s_CurrentActivity), engine::NativeValue(static_cast<long long>(milliseconds))});
}

}  // namespace CarGame
