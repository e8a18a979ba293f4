// The log file: every line that reaches the log, without colour markup, appended to a
// file of the data folder. Kept below a size: when a line would take it past the limit
// the file becomes "<name>.1" (replacing the one before) and a new file begins.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class FileLogSink : public ILogSink {
public:
    static constexpr std::size_t kDefaultLimitBytes = 5u * 1024u * 1024u;

    // Opens (appending to) path; IsOpen says whether it could be.
    explicit FileLogSink(std::string path, std::size_t limitBytes = kDefaultLimitBytes);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    bool IsOpen() const { return m_Fd >= 0; }
    const std::string& Path() const { return m_Path; }
    // Why the file could not be opened, when it could not.
    const std::string& Error() const { return m_Error; }

    void Write(const LogRecord& record) override;

private:
    void Open();
    void Rotate();
    void Append(std::string_view text);
    void Flush();

    std::string m_Path;
    std::string m_OldPath;  // m_Path + ".1", made once so a rotation touches no heap
    std::size_t m_Limit;
    std::size_t m_Size = 0;
    int m_Fd = -1;
    std::string m_Error;
    // A line is gathered here and written in one go.
    char m_Line[4096];
    std::size_t m_Used = 0;
};

}  // namespace engine
