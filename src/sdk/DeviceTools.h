// The desktop device tools of the native SDK: vibration is written to the log (a desktop
// has nothing to shake). Also registers the engine's player class whose static field is
// the current activity the tools calls take first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/bridge/NativeClass.h"

namespace engine {
class NativeBridge;
}

namespace sdk {

class DeviceTools : public engine::NativeObject {
public:
    static constexpr std::string_view kClassName = "com.tamzel.velbrisk.VelbriskToolsManager";
    static constexpr std::string_view kInstanceMethod = "instance";
    static constexpr std::string_view kPlayerClassName = "com.quorrand.engine.GamePlayer";

    // Registers the tools class (and the player class when nobody has); the returned
    // object is the one "instance" gives out. Null when the tools name is taken.
    static std::shared_ptr<DeviceTools> Register(engine::NativeBridge& bridge);

    engine::NativeResult Call(const engine::NativeCall& call) override;

    // Vibrations asked for so far, and the last duration.
    int VibrationCount() const { return m_Vibrations; }
    long long LastVibrationMs() const { return m_LastMs; }

private:
    int m_Vibrations = 0;
    long long m_LastMs = 0;
};

}  // namespace sdk
