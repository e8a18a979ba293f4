// The desktop analytics service: each event and each user property becomes one JSON
// line appended to analytics.jsonl in the app's data folder, and is sent nowhere else.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeValue.h"

namespace engine {
class DataFolder;
class NativeBridge;
}  // namespace engine

namespace sdk {

struct AnalyticsServiceConfig {
    // The file the lines are appended to; empty: events are dropped (said once).
    std::string filePath;
};

// The object that the class's static "instance" call hands out. Lines:
//   {"event":NAME,"params":OBJECT-or-null}
//   {"user_property":KEY,"value":VALUE-or-null}
class AnalyticsService : public engine::NativeObject {
public:
    static constexpr std::string_view kClassName = "com.tamzel.velbrisk.VelbriskFirebaseManager";
    static constexpr std::string_view kInstanceMethod = "instance";
    static constexpr std::string_view kFileName = "analytics.jsonl";
    // Larger parameter texts are written as null.
    static constexpr size_t kMaxParamsBytes = size_t{64} << 10;

    explicit AnalyticsService(AnalyticsServiceConfig config);

    // Registers the class under kClassName; null when the name is taken.
    static std::shared_ptr<AnalyticsService> Register(engine::NativeBridge& bridge,
                                                      AnalyticsServiceConfig config);
    // The same, writing kFileName in the data folder.
    static std::shared_ptr<AnalyticsService> Register(engine::NativeBridge& bridge,
                                                      const engine::DataFolder& folder);

    engine::NativeResult Call(const engine::NativeCall& call) override;

    // The line of an event (without its newline). params: the caller's text, or none;
    // a text that is not a JSON object becomes null with a log line.
    static std::string EventLine(std::string_view name, const std::string* params);
    static std::string UserPropertyLine(std::string_view key, const std::string* value);

    const std::string& GetFilePath() const { return m_Config.filePath; }
    // Lines appended so far.
    long long GetLineCount() const { return m_Lines; }

private:
    bool Append(const std::string& line);

    AnalyticsServiceConfig m_Config;
    long long m_Lines = 0;
    bool m_SaidNoFile = false;
    bool m_SaidNotAFile = false;
};

}  // namespace sdk
