// The executables' log set-up: the console shows what a person at it needs (the engine's
// warnings and errors, the game's error lines; everything with --verbose), and every line
// also goes to quorrand.log in the data folder. One line at start says what runs where.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/host/ConsoleLogSink.h"
#include "engine/host/FileLogSink.h"

namespace app {

class AppLog {
public:
    static constexpr std::string_view kFileName = "quorrand.log";

    AppLog(std::string program, bool verbose);
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    // Opens the log file in the data folder (made when missing); a file that cannot be
    // opened is said on the console and the game goes on without it.
    void OpenFile(const std::string& dataDir);
    // The start line, on the console and in the file: the version, the content and data
    // folders and the audio device (or that there is none and the game plays silently).
    void StartLine(const std::string& contentDir, const std::string& dataDir, bool sound,
                   const std::string& audioDevice);

    const engine::FileLogSink* File() const { return m_File.get(); }

private:
    std::string m_Program;
    engine::ConsoleLogSink m_Console;
    std::unique_ptr<engine::FileLogSink> m_File;
};

// The version the executables print for --version.
std::string VersionLine(std::string_view program);

}  // namespace app
