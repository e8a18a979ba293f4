/*
 * Reads and replaces whole files through POSIX calls, reporting failures as results with a message
 * and, where one is known, the errno. WriteFileAtomic fills a temporary file, syncs it, closes it,
 * renames it over the target and then syncs the folder; that order is what keeps the old content
 * intact until the new is complete. CopyFile joins the capped reader to that writer. The only
 * shared state is the installed test faults and the counter for temporary names, both atomic.
 */
#include "engine/host/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Only the pointer is held, so the faults must stay alive until they are replaced or removed.
std::atomic<const FileSystemFaults*> g_Faults{nullptr};
// Tells apart temporary names made within one process; the process id in the name tells processes
// apart.
std::atomic<unsigned> g_TempCounter{0};

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

FileResult Ok() {
    return {true, {}, 0};
}
FileResult Fail(std::string error, int errorNumber = 0) {
    return {false, std::move(error), errorNumber};
}

std::string FolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes a rename or a new file in the folder durable. Failing here loses no data: the
// folder already shows the new entry, it is only not yet guaranteed on disk.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is saved before the message is built and logged, as either could change it.
        const int err = errno;
        Log(LogLevel::Warning, "file system: cannot sync folder " + folder + ": " + ErrnoText(err));
    }
    if (fd >= 0) ::close(fd);
}

// Writes all of text to fd, going on after short writes; false with errno set on failure.
bool WriteAll(int fd, const std::string& text, const FileSystemFaults* faults, size_t& written) {
    // Kept up to date on failure too, because the caller reports how far the write got.
    written = 0;
    while (written < text.size()) {
        size_t chunk = text.size() - written;
        if (faults != nullptr && faults->failWriteAfterBytes >= 0) {
            // With a limit of 10 and a text of 25 bytes, the first chunk is cut to 10 and the next
            // round fails with ENOSPC. A limit of 0 fails before anything is written.
            const size_t allowed = static_cast<size_t>(faults->failWriteAfterBytes);
            if (written >= allowed) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, allowed - written);
        }
        const ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that returns 0 sets no errno, so one is supplied to keep the promise made to
            // the caller.
            errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

const FileSystemFaults* FileSystem::SetFaultsForTesting(const FileSystemFaults* faults) {
    return g_Faults.exchange(faults);
}

FileReadResult FileSystem::ReadWholeFile(const std::string& path, size_t maxBytes) {
    FileReadResult result;
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is
    // checked before a single byte is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        result.missing = err == ENOENT;
        result.errorNumber = err;
        result.error = "cannot open " + path + ": " + ErrnoText(err);
        return result;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so the file checked is the very one that is
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = "cannot read " + path + ": not a regular file";
        Log(LogLevel::Warning, "file system: refusing " + path + ": not a regular file");
        return result;
    }
    const std::string limitText = "larger than the limit of " + std::to_string(maxBytes) + " bytes";
    // Refusing by the reported size comes before the buffer is allocated, so a huge file costs no
    // memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        result.error =
            "refusing to read " + path + ": " + std::to_string(st.st_size) + " bytes, " + limitText;
        return result;
    }
    // The size is a hint only: the file may grow while we read, so the cap is kept per read.
    std::string content;
    content.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    for (;;) {
        // A full buffer doesn't prove the end of the file, so it grows and reads once more. With a
        // size of 100 and a cap of 1000 it grows to 1001, and a read of 0 then ends the loop. An
        // empty file takes the same path and yields an empty string, not an error.
        if (used == content.size()) {
            if (used > maxBytes) {
                ::close(fd);
                result.error = "refusing to read " + path + ": " + limitText;
                return result;
            }
            // One byte past the cap is enough to tell that the file is too large.
            const size_t ceiling = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
            content.resize(std::min(std::max<size_t>(content.size() * 2, 4096), ceiling));
        }
        const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            result.errorNumber = err;
            result.error = "cannot read " + path + ": " + ErrnoText(err);
            return result;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) {
        result.error = "refusing to read " + path + ": " + limitText;
        return result;
    }
    // Cuts off the unused tail left by growing the buffer.
    content.resize(used);
    result.content = std::move(content);
    return result;
}

FileResult FileSystem::WriteFileAtomic(const std::string& path, const std::string& text) {
    const FileSystemFaults* faults = g_Faults.load();
    const fs::path target(path);
    // An empty path or one ending in a separator has no file name to build the temporary name
    // from.
    if (target.filename().empty()) return Fail("cannot write '" + path + "': not a file name");
    const std::string folder = FolderOf(path);

    // A hidden name in the same folder, so the rename stays within one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = (fs::path(folder) / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                    "-" + std::to_string(g_TempCounter.fetch_add(1))))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL refuses a name that already exists; only that failure is worth another number,
        // any other would just repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int err = errno;
        return Fail("cannot write " + path + ": cannot create a temporary file in " + folder + ": " +
                        ErrnoText(err),
                    err);
    }

    // Common exit for failures once the temporary file exists. The error comes in as a value
    // because close and unlink may overwrite errno, and an fd of -1 means the file is already
    // closed.
    auto abandon = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail("cannot write " + path + ": " + what + ": " + ErrnoText(err), err);
    };

    size_t written = 0;
    if (!WriteAll(fd, text, faults, written)) {
        const int err = errno;
        return abandon("write stopped after " + std::to_string(written) + " of " +
                           std::to_string(text.size()) + " bytes",
                       err);
    }
    if (faults != nullptr && faults->failSync) return abandon("sync failed", EIO);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete content.
    if (::fsync(fd) != 0) {
        const int err = errno;
        return abandon("sync failed", err);
    }
    const int closing = fd;
    // Cleared before the close is checked, so abandon can't close the same number twice; by then
    // it could belong to a file opened by another thread.
    fd = -1;
    if (::close(closing) != 0) {
        const int err = errno;
        return abandon("close failed", err);
    }
    if (faults != nullptr && faults->failRename) return abandon("rename over the old file failed", EIO);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        return abandon("rename over the old file failed", err);
    }
    // The new content is already in place, so a failed folder sync is only logged and the write
    // still counts as done.
    SyncFolder(folder);
    return Ok();
}

FileResult FileSystem::EnsureDirectory(const std::string& path) {
    if (path.empty()) return Fail("cannot create a folder with an empty path");
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Ok();
    fs::create_directories(path, ec);
    if (ec) return Fail("cannot create folder " + path + ": " + ec.message(), ec.value());
    // Looks again instead of using the return value of create_directories, which is also false
    // when the folder was already there.
    if (!fs::is_directory(path, ec))
        return Fail("cannot create folder " + path + ": something else is in the way");
    return Ok();
}

bool FileSystem::FileExists(const std::string& path) {
    // With an error code given, a failed lookup yields false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileResult FileSystem::CopyFile(const std::string& from, const std::string& to, size_t maxBytes) {
    // The whole source is held in memory, so maxBytes bounds both the file size accepted and the
    // memory used.
    FileReadResult read = ReadWholeFile(from, maxBytes);
    if (!read) return Fail("cannot copy " + from + " to " + to + ": " + read.error, read.errorNumber);
    return WriteFileAtomic(to, *read.content);
}

FileResult FileSystem::RenameFile(const std::string& from, const std::string& to) {
    const FileSystemFaults* faults = g_Faults.load();
    if (faults != nullptr && faults->failRename)
        return Fail("cannot rename " + from + " to " + to + ": " + ErrnoText(EIO), EIO);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        return Fail("cannot rename " + from + " to " + to + ": " + ErrnoText(err), err);
    }
    SyncFolder(FolderOf(to));
    // A move between folders changes two directories, and the one losing the entry needs its own
    // sync.
    if (FolderOf(from) != FolderOf(to)) SyncFolder(FolderOf(from));
    return Ok();
}

std::string FileSystem::InWords(int errorNumber) {
    // The default also covers 0, the value of failures that have no errno.
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "no permission to write there";
        case EIO:
            return "the disk reported an error";
        case ENOENT:
        case ENOTDIR:
            return "the folder is missing";
        default:
            return "the file could not be written";
    }
}

FileResult FileSystem::RemoveFile(const std::string& path) {
    // ENOENT is accepted, so removing the same file twice succeeds both times.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int err = errno;
        return Fail("cannot remove " + path + ": " + ErrnoText(err), err);
    }
    return Ok();
}

}  // namespace engine
