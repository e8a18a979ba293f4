// The game's wrapper of the device tools of the native SDK: vibration, the app's version,
// its store page and the status bar's height. Each call does nothing, or gives the
// default, when the SDK's tools object is missing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // What GetAppVersion gives without an answer from the device.
    static constexpr std::string_view kDefaultAppVersion = "1.0.0";

    // Vibrates the device for milliseconds.
    static void Vibrator(int64_t milliseconds);
    // Looks up the native tools object now rather than at the first call; the level build
    // does, so the first vibration of a run touches no heap.
    static void Prepare() {
        Tools();
        VibrationArgs();
    }
    // The app's version name, shown on the settings screen.
    static std::string GetAppVersion();
    // Opens the app's store page. appid is not passed on: the device knows its own app.
    static void TurnToStoreDetail(std::string appid);
    // The status bar's height in pixels; 0 without one.
    static float GetStatusBarHeight();

    // The native tools object and the current activity of the last call; empty before
    // it, or when the SDK is missing.
    static engine::NativeHandle ToolsInstance() { return s_ToolsInstance; }
    static engine::NativeHandle CurrentActivity() { return s_CurrentActivity; }

private:
    // The bridge of the game scene with the tools object obtained; none without them.
    static engine::NativeBridge* Tools();
    static std::vector<engine::NativeValue>& VibrationArgs();
    // Forgets the handles when another scene is installed (it may sit at the same address).
    static void ForgetScene();

    static inline engine::NativeHandle s_ToolsInstance{};
    static inline engine::NativeHandle s_CurrentActivity{};
    // The scene and bridge the handles above were asked of: looked up once per scene, so
    // a vibration during a run touches no heap.
    static inline const void* s_ResolvedScene = nullptr;
    static inline engine::NativeBridge* s_ResolvedBridge = nullptr;
};

}  // namespace CarGame
