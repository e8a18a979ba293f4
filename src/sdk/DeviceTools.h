// The desktop device tools of the native SDK: vibration is written to the log (a desktop
// has nothing to shake), the version name is the build's, the store page opens in the
// browser, and there is no status bar. Also registers the engine's player class whose
// static field is the current activity the tools calls take first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bridge/NativeClass.h"

namespace engine {
class NativeBridge;
class UrlOpener;
}  // namespace engine

namespace sdk {

// The page a desktop build sends players to when they want to rate the game.
inline constexpr std::string_view kDefaultStoreUrl = "https://quorrand.example/store";

struct DeviceToolsConfig {
    // The app's store page, opened by "VelbriskTurnToStoreDetail"; an http, https or
    // file address (anything else is refused, with a log line, when asked to open it).
    std::string storeUrl = std::string(kDefaultStoreUrl);
};

class DeviceTools : public engine::NativeObject {
public:
    static constexpr std::string_view kClassName = "com.tamzel.velbrisk.VelbriskToolsManager";
    static constexpr std::string_view kInstanceMethod = "instance";
    static constexpr std::string_view kPlayerClassName = "com.quorrand.engine.GamePlayer";

    DeviceTools(engine::UrlOpener* opener, DeviceToolsConfig config);

    // Registers the tools class (and the player class when nobody has); the returned
    // object is the one "instance" gives out. Null when the tools name is taken. The store
    // page opens through opener (the host's, which must outlive the tools); without one
    // the request is only logged.
    static std::shared_ptr<DeviceTools> Register(engine::NativeBridge& bridge,
                                                 engine::UrlOpener* opener = nullptr,
                                                 DeviceToolsConfig config = {});

    // The version name of this build (the project's version).
    static std::string_view AppVersion();

    engine::NativeResult Call(const engine::NativeCall& call) override;

    // Vibrations asked for so far, and the last duration.
    int VibrationCount() const { return m_Vibrations; }
    long long LastVibrationMs() const { return m_LastMs; }
    // Store page requests so far, whether or not the page could be opened.
    int StorePageRequests() const { return m_StoreRequests; }
    const DeviceToolsConfig& GetConfig() const { return m_Config; }

private:
    void OpenStorePage();

    engine::UrlOpener* m_Opener;
    DeviceToolsConfig m_Config;
    int m_Vibrations = 0;
    long long m_LastMs = 0;
    int m_StoreRequests = 0;
};

}  // namespace sdk
