/*
 * Sends log lines to a console sink registered at construction and to a file sink added by
 * OpenFile. Both sinks are registered by raw pointer while this object owns them, so the
 * destructor takes them off the list before the members are destroyed.
 */
#include "common/AppLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sdk/DeviceTools.h"

namespace app {

AppLog::AppLog(std::string program, bool verbose) : m_Program(std::move(program)), m_Console(verbose) {
    engine::AddLogSink(&m_Console);
}

AppLog::~AppLog() {
    engine::RemoveLogSink(&m_Console);
    if (m_File != nullptr) engine::RemoveLogSink(m_File.get());
}

void AppLog::OpenFile(const std::string& dataDir) {
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    auto file = std::make_unique<engine::FileLogSink>((std::filesystem::path(dataDir) / kFileName).string());
    // Registered only once it is open: a sink that failed is destroyed on return, and no pointer
    // to it may stay in the list.
    if (!file->IsOpen()) {
        std::fprintf(stderr, "%s: no log file %s: %s\n", m_Program.c_str(), file->Path().c_str(),
                     file->Error().c_str());
        return;
    }
    m_File = std::move(file);
    engine::AddLogSink(m_File.get());
}

void AppLog::StartLine(const std::string& contentDir, const std::string& dataDir, bool sound,
                       const std::string& audioDevice) {
    const std::string line =
        VersionLine(m_Program) + ": content " + contentDir + ", data " + dataDir + ", " +
        (sound ? "audio " + audioDevice : std::string("no sound device: playing silently"));
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (m_File != nullptr) {
        // The line goes straight to the file sink, since printf has already shown it. pieces only
        // views line's characters, so line must live through the Write.
        const std::string_view pieces[] = {line};
        m_File->Write(engine::LogRecord{engine::LogOrigin::App, engine::LogLevel::Info, pieces});
    }
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + std::string(sdk::DeviceTools::AppVersion());
}

}  // namespace app
