/*
 * Writes the game's analytics calls to a local file as one JSON object per line. Call checks the
 * arguments, EventLine or UserPropertyLine builds the text, and Append opens the file, writes the
 * line and closes it again. Parameters that cannot be used become null, so the event itself is
 * still recorded. A line that cannot be written is logged and not counted, but the game's call
 * still succeeds. The two flags limit the warnings about an unset path and about a path that is
 * not a regular file to one each.
 */
#include "sdk/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/JsonText.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/host/DataFolder.h"

namespace sdk {

namespace {

constexpr int kMaxParamsDepth = 16;

void LogWarning(const std::string& text) {
    engine::Log(engine::LogLevel::Warning, "analytics: " + text);
}

// Text as a JSON string; bytes that are not UTF-8 are replaced, never thrown over.
std::string Quoted(std::string_view text) {
    // An indent of -1 keeps the output on one line, and line breaks inside the text are escaped,
    // so a name or value cannot split a record.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The parameters as written: the caller's object re-serialised, or null.
std::string ParamsJson(std::string_view name, const std::string* params) {
    if (params == nullptr) return "null";
    // Checked before any parsing, so an oversized text costs no more than this comparison; exactly
    // 65536 bytes still pass.
    if (params->size() > AnalyticsService::kMaxParamsBytes) {
        LogWarning("parameters of event " + Quoted(name) + " are larger than " +
                   std::to_string(AnalyticsService::kMaxParamsBytes) + " bytes; written as null");
        return "null";
    }
    // Parsed keeping the caller's key order; too deep a nesting is refused unparsed.
    if (engine::JsonText::NestingDepth(*params, kMaxParamsDepth) > kMaxParamsDepth) {
        LogWarning("parameters of event " + Quoted(name) + " are nested too deeply; written as null");
        return "null";
    }
    // The final false makes bad syntax come back as a discarded value in place of an exception. A
    // discarded value is not an object either, so the one test below catches both bad syntax and
    // valid JSON of another type, such as an array.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*params, nullptr, false);
    if (!parsed.is_object()) {
        LogWarning(
            "parameters of event " + Quoted(name) + " are not a JSON object (" +
            (parsed.is_discarded() ? std::string("not JSON") : std::string("a ") + parsed.type_name()) +
            "); written as null");
        return "null";
    }
    // Writing it out again drops the caller's spacing and line breaks, which would otherwise end
    // the record early: { "b": 1, "a": 2 } becomes {"b":1,"a":2}.
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// The native class: its static "instance" call gives the one analytics object.
class AnalyticsServiceClass : public engine::NativeClass {
public:
    // Shares ownership, so the service lives at least as long as this class object, even if the
    // caller of Register drops its pointer.
    explicit AnalyticsServiceClass(std::shared_ptr<AnalyticsService> service)
        : m_Service(std::move(service)) {}

    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        if (call.method == AnalyticsService::kInstanceMethod)
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Service, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<AnalyticsService> m_Service;
};

AnalyticsService::AnalyticsService(AnalyticsServiceConfig config) : m_Config(std::move(config)) {}

std::shared_ptr<AnalyticsService> AnalyticsService::Register(engine::NativeBridge& bridge,
                                                             AnalyticsServiceConfig config) {
    auto service = std::make_shared<AnalyticsService>(std::move(config));
    if (!bridge.RegisterClass(std::string(kClassName), std::make_unique<AnalyticsServiceClass>(service)))
        return nullptr;
    return service;
}

std::shared_ptr<AnalyticsService> AnalyticsService::Register(engine::NativeBridge& bridge,
                                                             const engine::DataFolder& folder) {
    return Register(bridge, AnalyticsServiceConfig{folder.PathOf(kFileName)});
}

std::string AnalyticsService::EventLine(std::string_view name, const std::string* params) {
    // An event named start without parameters gives {"event":"start","params":null}.
    return "{\"event\":" + Quoted(name) + ",\"params\":" + ParamsJson(name, params) + "}";
}

// The value is written as a string even when it looks like a number: key age with value 30 gives
// {"user_property":"age","value":"30"}. A bare null is thus distinct from the text null, which is
// quoted.
std::string AnalyticsService::UserPropertyLine(std::string_view key, const std::string* value) {
    return "{\"user_property\":" + Quoted(key) +
           ",\"value\":" + (value != nullptr ? Quoted(*value) : "null") + "}";
}

engine::NativeResult AnalyticsService::Call(const engine::NativeCall& call) {
    const std::string_view m = call.method;
    if (m == "VelbriskLogFirebaseEvent") {
        const std::string* name = call.StringArg(0);
        if (name == nullptr || name->empty())
            return engine::NativeResult::Fail("the event name must be a text");
        const engine::NativeValue& params = call.Arg(1);
        // Both an absent argument and one of the wrong type give no text and end as null; the test
        // that follows warns about the wrong type alone, because leaving the parameters out is
        // normal.
        const std::string* text = engine::NativeAsString(params);
        if (text == nullptr && !engine::NativeIsNone(params))
            LogWarning("parameters of event " + Quoted(*name) + " are not a text; written as null");
        engine::Log(engine::LogLevel::Debug, "analytics: event " + Quoted(*name));
        Append(EventLine(*name, text));
    } else if (m == "VelbriskLogFirebaseUserProperty") {
        const std::string* key = call.StringArg(0);
        if (key == nullptr || key->empty())
            return engine::NativeResult::Fail("the property key must be a text");
        // A second argument that is not a text arrives here as a null pointer and is written as
        // null.
        Append(UserPropertyLine(*key, call.StringArg(1)));
    } else {
        return engine::NativeResult::NoSuchMethod();
    }
    return engine::NativeResult::Ok();
}

// One write per line to a file opened for appending, so lines from any writer never
// interleave and a line is either whole or (on a full disk) visibly cut short.
bool AnalyticsService::Append(const std::string& line) {
    if (m_Config.filePath.empty()) {
        if (!m_SaidNoFile) LogWarning("no analytics file is set; events are dropped");
        m_SaidNoFile = true;
        return false;
    }
    // Non-blocking and checked before writing: a FIFO or a device under the file's name
    // must neither hang the game nor receive its lines (a FIFO without a reader fails to
    // open with ENXIO).
    const int fd = ::open(m_Config.filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    // Saved at once, because fstat and the logging below may overwrite errno.
    const int openError = errno;
    if (fd < 0 && openError != ENXIO) {
        LogWarning("cannot open " + m_Config.filePath + ": " + std::strerror(openError));
        return false;
    }
    // A negative descriptor at this point means ENXIO, the one open error let through above; the
    // order of the tests keeps fstat away from it.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        if (!m_SaidNotAFile) LogWarning(m_Config.filePath + " is not a regular file; events are dropped");
        m_SaidNotAFile = true;
        return false;
    }
    // The newline joins the same buffer, so that the line and its end go out in a single write.
    const std::string text = line + "\n";
    ssize_t written;
    do {
        // EINTR means that nothing was written before the signal, so trying again cannot duplicate
        // part of a line.
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // Saved before close, which may set errno itself.
    const int writeError = errno;
    ::close(fd);
    // A short write counts as a failure and is not continued: a second write could land after
    // another writer's line.
    if (written != static_cast<ssize_t>(text.size())) {
        LogWarning("cannot append to " + m_Config.filePath + ": " +
                   (written < 0 ? std::strerror(writeError) : "short write"));
        return false;
    }
    ++m_Lines;
    return true;
}

}  // namespace sdk
