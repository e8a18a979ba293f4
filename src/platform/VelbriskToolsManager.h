// The game's wrapper of the device tools of the native SDK: vibration. Each call does
// nothing when the SDK's tools object is missing.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/bridge/NativeValue.h"

namespace engine {
class NativeBridge;
}

namespace CarGame {

class VelbriskToolsManager {
public:
    static constexpr std::string_view kNativeClassName = "com.tamzel.velbrisk.VelbriskToolsManager";
    // The engine's player class on the device, whose static field is the current activity.
    static constexpr std::string_view kPlayerClassName = "com.quorrand.engine.GamePlayer";

    // Vibrates the device for milliseconds.
    static void Vibrator(int64_t milliseconds);

    // The native tools object and the current activity of the last call; empty before
    // it, or when the SDK is missing.
    static engine::NativeHandle ToolsInstance() { return s_ToolsInstance; }
    static engine::NativeHandle CurrentActivity() { return s_CurrentActivity; }

private:
    // The bridge of the game scene with the tools object obtained; none without them.
    static engine::NativeBridge* Tools();

    static inline engine::NativeHandle s_ToolsInstance{};
    static inline engine::NativeHandle s_CurrentActivity{};
    // The scene and bridge the handles above were asked of: looked up once per scene, so
    // a vibration during a run touches no heap.
    static inline const void* s_ResolvedScene = nullptr;
    static inline engine::NativeBridge* s_ResolvedBridge = nullptr;
};

}  // namespace CarGame
