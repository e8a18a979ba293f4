/*
 * Writes one tagged line to standard error for each message at or above an atomic threshold, which
 * can be changed from another thread.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
std::atomic<LogLevel> g_Threshold{LogLevel::Info};
const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
    if (level < g_Threshold.load()) return;
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[engine %s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
}

void SetLogThreshold(LogLevel level) { g_Threshold.store(level); }
LogLevel GetLogThreshold() { return g_Threshold.load(); }

}  // namespace engine
