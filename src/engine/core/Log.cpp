/*
 * Filters engine lines by an atomic threshold, then sends them and the application's lines, which
 * skip that filter, through one dispatcher. It writes each record to the installed sinks in order
 * of installation, or to the standard streams when there are none. Adding and removing sinks take
 * the dispatcher's mutex, so the list cannot change halfway through a record.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<LogLevel> g_Threshold{LogLevel::Info};

struct Sinks {
    std::mutex lock;
    std::array<ILogSink*, kMaxLogSinks> list{};
    int count = 0;
};

Sinks& TheSinks() {
    // Built on first use, so logging from another file's static initialiser finds it ready.
    static Sinks sinks;
    return sinks;
}

void WritePieces(std::FILE* out, std::span<const std::string_view> pieces) {
    for (std::string_view p : pieces)
        if (!p.empty()) std::fwrite(p.data(), 1, p.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void Dispatch(const LogRecord& record) {
    Sinks& sinks = TheSinks();
    // Held through every Write, and not recursive: a sink must not log, or add or remove sinks,
    // from inside Write.
    std::lock_guard guard(sinks.lock);
    if (sinks.count == 0) {
        if (record.origin == LogOrigin::Engine) {
            const std::string_view tag = LogTag(record.level);
            std::fwrite(tag.data(), 1, tag.size(), stderr);
            WritePieces(stderr, record.pieces);
        } else {
            WritePieces(stdout, record.pieces);
        }
        return;
    }
    for (int i = 0; i < sinks.count; ++i) sinks.list[static_cast<size_t>(i)]->Write(record);
}
}  // namespace

std::string_view LogTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[engine debug] ";
        case LogLevel::Info:
            return "[engine info] ";
        case LogLevel::Warning:
            return "[engine warning] ";
        case LogLevel::Error:
            return "[engine error] ";
        default:
            return "[engine] ";
    }
}

void Log(LogLevel level, std::string_view message) {
    // With the threshold at Warning (2), Info (1) is dropped and Warning itself passes.
    if (level < g_Threshold.load()) return;
    const std::string_view pieces[] = {message};
    // The record only views this local array, so a sink that keeps text after Write returns must
    // copy it.
    Dispatch(LogRecord{LogOrigin::Engine, level, pieces});
}

void LogApp(LogLevel level, std::span<const std::string_view> pieces) {
    Dispatch(LogRecord{LogOrigin::App, level, pieces});
}

void SetLogThreshold(LogLevel level) {
    g_Threshold.store(level);
}
LogLevel GetLogThreshold() {
    return g_Threshold.load();
}

bool AddLogSink(ILogSink* sink) {
    Sinks& sinks = TheSinks();
    std::lock_guard guard(sinks.lock);
    if (sink == nullptr || sinks.count >= kMaxLogSinks) return false;
    sinks.list[static_cast<size_t>(sinks.count++)] = sink;
    return true;
}

void RemoveLogSink(ILogSink* sink) {
    Sinks& sinks = TheSinks();
    std::lock_guard guard(sinks.lock);
    auto end = sinks.list.begin() + sinks.count;
    auto it = std::find(sinks.list.begin(), end, sink);
    if (it == end) return;
    // Closes the gap and keeps the order: removing B from A, B, C leaves A, C and an emptied third
    // slot.
    std::copy(it + 1, end, it);
    --sinks.count;
    sinks.list[static_cast<size_t>(sinks.count)] = nullptr;
}

}  // namespace engine
