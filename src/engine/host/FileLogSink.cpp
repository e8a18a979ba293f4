/*
 * Appends log records to a file through a fixed line buffer and starts a new file when the size
 * limit would be passed. Write measures the unmarked line first, rotates if needed, then gathers
 * the text with Append and hands it to the system with Flush. While no file is open, records are
 * dropped.
 */
#include "engine/host/FileLogSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {

FileLogSink::FileLogSink(std::string path, std::size_t limitBytes)
    : m_Path(std::move(path)), m_OldPath(m_Path + ".1"), m_Limit(limitBytes) {
    Open();
    if (IsOpen() && m_Size >= m_Limit) Rotate();
}

FileLogSink::~FileLogSink() {
    if (m_Fd >= 0) ::close(m_Fd);
}

void FileLogSink::Open() {
    m_Fd = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_Fd < 0) {
        m_Error = std::strerror(errno);
        return;
    }
    struct stat st {};
    // Counting starts from what earlier runs left in the file, since it is opened for appending.
    m_Size = ::fstat(m_Fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

void FileLogSink::Rotate() {
    ::close(m_Fd);
    m_Fd = -1;
    ::rename(m_Path.c_str(), m_OldPath.c_str());
    // Opened after the rename, so that a new file is created under the old name.
    Open();
}

void FileLogSink::Flush() {
    size_t done = 0;
    while (done < m_Used && m_Fd >= 0) {
        const ssize_t n = ::write(m_Fd, m_Line + done, m_Used - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk: the line is lost, the game goes on
        done += static_cast<size_t>(n);
    }
    m_Size += done;
    // Emptied even when the write failed; otherwise Append would find no room in a full buffer and
    // loop forever.
    m_Used = 0;
}

void FileLogSink::Append(std::string_view text) {
    while (!text.empty()) {
        if (m_Used == sizeof m_Line) Flush();
        const size_t n = std::min(text.size(), sizeof m_Line - m_Used);
        std::memcpy(m_Line + m_Used, text.data(), n);
        m_Used += n;
        text.remove_prefix(n);
    }
}

void FileLogSink::Write(const LogRecord& record) {
    if (m_Fd < 0) return;
    // Starts at 1 for the newline. With a limit of 100 and 90 bytes in the file, a line of 10
    // still fits and one of 11 rotates.
    size_t length = 1;
    if (record.origin == LogOrigin::Engine) length += LogTag(record.level).size();
    for (std::string_view p : record.pieces)
        ForEachUnmarked(p, [&length](std::string_view part) { length += part.size(); });
    // The line would take the file past its limit: it starts the next file instead.
    if (m_Size > 0 && m_Size + length > m_Limit) {
        Rotate();
        if (m_Fd < 0) return;
    }
    if (record.origin == LogOrigin::Engine) Append(LogTag(record.level));
    for (std::string_view piece : record.pieces)
        ForEachUnmarked(piece, [this](std::string_view part) { Append(part); });
    Append("\n");
    Flush();
}

}  // namespace engine
