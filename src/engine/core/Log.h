// The log: the engine's own lines and the application's, handed to the log sinks that
// are installed (the console, the log file, a test's recorder). With no sink installed,
// engine lines go to standard error and the application's to standard output as written.
// A line's text may carry colour markup (<color=#rrggbbaa>...</color>); each sink decides
// what becomes of it. Writing a line touches no heap.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

// Who wrote a line: the engine, or the application running in it.
enum class LogOrigin { Engine, App };

struct LogRecord {
    LogOrigin origin = LogOrigin::Engine;
    LogLevel level = LogLevel::Info;
    // The line's text in pieces, to be joined without anything between them.
    std::span<const std::string_view> pieces;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    // Called on the thread that logs, under the log's lock.
    virtual void Write(const LogRecord& record) = 0;
};

// An engine line; levels below the threshold are dropped.
void Log(LogLevel level, std::string_view message);
void SetLogThreshold(LogLevel level);
LogLevel GetLogThreshold();

// An application line of pieces (never dropped by the threshold: the sinks choose).
void LogApp(LogLevel level, std::span<const std::string_view> pieces);
inline void LogApp(LogLevel level, std::initializer_list<std::string_view> pieces) {
    LogApp(level, std::span<const std::string_view>(pieces.begin(), pieces.size()));
}

// Installs a sink until it is removed; the caller keeps it alive meanwhile. At most
// kMaxLogSinks at a time; false when full.
inline constexpr int kMaxLogSinks = 8;
bool AddLogSink(ILogSink* sink);
void RemoveLogSink(ILogSink* sink);

// The tag an engine line is written with ("[engine warning] ").
std::string_view LogTag(LogLevel level);

// Writes text without its colour markup, piece by piece, through put (no heap).
template <class Put>
void ForEachUnmarked(std::string_view text, Put&& put);

}  // namespace engine

namespace engine {

template <class Put>
void ForEachUnmarked(std::string_view text, Put&& put) {
    while (!text.empty()) {
        const size_t open = text.find('<');
        if (open == std::string_view::npos) {
            put(text);
            return;
        }
        if (open > 0) put(text.substr(0, open));
        text.remove_prefix(open);
        size_t tag = 0;
        if (text.starts_with("</color>")) {
            tag = 8;
        } else if (text.starts_with("<color=")) {
            const size_t close = text.find('>');
            if (close != std::string_view::npos) tag = close + 1;
        }
        if (tag == 0) {
            put(text.substr(0, 1));
            text.remove_prefix(1);
        } else {
            text.remove_prefix(tag);
        }
    }
}

}  // namespace engine
