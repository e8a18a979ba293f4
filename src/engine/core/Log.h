// The engine's own log lines (to standard error, so the game's standard output stays
// its own). Levels below the threshold are dropped.
#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

void Log(LogLevel level, std::string_view message);
void SetLogThreshold(LogLevel level);
LogLevel GetLogThreshold();

}  // namespace engine
