#include "sdk/DeviceTools.h"

#include <string>
#include <utility>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {

class ToolsClass : public engine::NativeClass {
public:
    explicit ToolsClass(std::shared_ptr<DeviceTools> tools) : m_Tools(std::move(tools)) {}
    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        if (call.method == DeviceTools::kInstanceMethod)
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Tools, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<DeviceTools> m_Tools;
};

// The activity stands for the app's window; the tools take it and need nothing of it.
class Activity : public engine::NativeObject {
public:
    engine::NativeResult Call(const engine::NativeCall&) override {
        return engine::NativeResult::NoSuchMethod();
    }
};

class PlayerClass : public engine::NativeClass {
public:
    engine::NativeResult GetStaticField(const engine::NativeCall& call) override {
        if (call.method == "currentActivity")
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Activity, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<Activity> m_Activity = std::make_shared<Activity>();
};

}  // namespace

std::shared_ptr<DeviceTools> DeviceTools::Register(engine::NativeBridge& bridge) {
    auto tools = std::make_shared<DeviceTools>();
    if (!bridge.RegisterClass(std::string(kClassName), std::make_unique<ToolsClass>(tools))) return nullptr;
    if (!bridge.IsClassAvailable(kPlayerClassName))
        bridge.RegisterClass(std::string(kPlayerClassName), std::make_unique<PlayerClass>());
    return tools;
}

engine::NativeResult DeviceTools::Call(const engine::NativeCall& call) {
    if (call.method == "VelbriskVibrator") {
        const std::optional<long long> ms = call.IntegerArg(1);
        if (!ms || *ms < 0) {
            engine::Log(engine::LogLevel::Warning, "device tools: vibration without a valid duration");
            return engine::NativeResult::Ok();
        }
        ++m_Vibrations;
        m_LastMs = *ms;
        engine::Log(engine::LogLevel::Info, "device tools: vibrate " + std::to_string(*ms) + " ms");
        return engine::NativeResult::Ok();
    }
    return engine::NativeResult::NoSuchMethod();
}

}  // namespace sdk
