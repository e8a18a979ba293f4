/*
 * Answers script-style calls by class and method name through the native bridge. Register builds
 * one DeviceTools and gives it to a ToolsClass, which wraps that same object for whoever asks for
 * the instance; later calls on the wrapped object arrive in Call, which picks the action by name.
 * Because the caller of Register and the bridge share the object, the counters read by the one
 * reflect calls made through the other. Unknown names get NoSuchMethod, while requests that are
 * known but can't be carried out are logged and still answer Ok.
 */
#include "sdk/DeviceTools.h"

#include <cstdio>

#include <string>
#include <utility>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/host/UrlOpener.h"

#ifndef QUORRAND_VERSION
#error "QUORRAND_VERSION (the project's version) must be defined by the build"
#endif

namespace sdk {

namespace {

class ToolsClass : public engine::NativeClass {
public:
    explicit ToolsClass(std::shared_ptr<DeviceTools> tools) : m_Tools(std::move(tools)) {}
    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        // The wrapper carries the class name used in the call, so the object is known to the
        // bridge under the name it was asked for.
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
        // For a static field read, call.method holds the field's name. Each read wraps the same
        // m_Activity, which lives as long as this class object.
        if (call.method == "currentActivity")
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Activity, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<Activity> m_Activity = std::make_shared<Activity>();
};

}  // namespace

DeviceTools::DeviceTools(engine::UrlOpener* opener, DeviceToolsConfig config)
    : m_Opener(opener), m_Config(std::move(config)) {}

std::shared_ptr<DeviceTools> DeviceTools::Register(engine::NativeBridge& bridge, engine::UrlOpener* opener,
                                                   DeviceToolsConfig config) {
    auto tools = std::make_shared<DeviceTools>(opener, std::move(config));
    // The tools class goes first: if its name is taken, the function leaves before touching the
    // player class, and the new tools object is dropped with its last owner.
    if (!bridge.RegisterClass(std::string(kClassName), std::make_unique<ToolsClass>(tools))) return nullptr;
    // A player class that is already registered is kept, so its current activity stays in use.
    if (!bridge.IsClassAvailable(kPlayerClassName))
        bridge.RegisterClass(std::string(kPlayerClassName), std::make_unique<PlayerClass>());
    return tools;
}

engine::NativeResult DeviceTools::Call(const engine::NativeCall& call) {
    if (call.method == "VelbriskVibrator") {
        // Argument 0 is the activity, so the duration is argument 1.
        const std::optional<long long> ms = call.IntegerArg(1);
        // Zero passes as a valid duration. A missing or negative one changes neither the count nor
        // the last duration.
        if (!ms || *ms < 0) {
            engine::Log(engine::LogLevel::Warning, "device tools: vibration without a valid duration");
            return engine::NativeResult::Ok();
        }
        ++m_Vibrations;
        m_LastMs = *ms;
        // Formatted on the stack: a vibration comes with every note collected in a run.
        char line[64];
        // The text needs at most 44 characters (22 before the number, 19 digits, 3 after), so it
        // fits in 64 and n is the true length of what was written. A longer text would make n
        // exceed the buffer, and the view below would read past it.
        const int n = std::snprintf(line, sizeof line, "device tools: vibrate %lld ms", static_cast<long long>(*ms));
        engine::Log(engine::LogLevel::Info, std::string_view(line, n > 0 ? static_cast<size_t>(n) : 0));
        return engine::NativeResult::Ok();
    }
    if (call.method == "VelbriskGetVersionName") return engine::NativeResult::Ok(std::string(AppVersion()));
    if (call.method == "VelbriskTurnToStoreDetail") {
        OpenStorePage();
        return engine::NativeResult::Ok();
    }
    // A desktop window has no status bar over the game.
    if (call.method == "VelbriskGetStatusBarHeight") return engine::NativeResult::Ok(0.0f);
    return engine::NativeResult::NoSuchMethod();
}

std::string_view DeviceTools::AppVersion() {
    return QUORRAND_VERSION;
}

void DeviceTools::OpenStorePage() {
    // Counted before the opener is checked, so a request without an opener is included.
    ++m_StoreRequests;
    if (m_Opener == nullptr) {
        engine::Log(engine::LogLevel::Warning, "device tools: no address opener; the store page " +
                                                   m_Config.storeUrl + " was not opened");
        return;
    }
    // The opener logs what it opens, a refused address or a failed launch itself.
    m_Opener->OpenUrl(m_Config.storeUrl);
}

}  // namespace sdk
