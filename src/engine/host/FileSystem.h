// Whole-file reads and crash-safe whole-file writes for the app's own files (the save,
// its last good copy, logs), plus the few folder helpers they need.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Outcome of an operation that yields nothing but success or a reason.
struct FileResult {
    bool ok = false;
    std::string error;  // empty when ok
    int errorNumber = 0;  // the errno behind a failure (ENOSPC for a full disk), 0 when unknown

    explicit operator bool() const { return ok; }
};

struct FileReadResult {
    std::optional<std::string> content;  // the whole file, when it was read
    std::string error;                   // why not, otherwise
    bool missing = false;                // the file does not exist (a normal case for a first start)
    int errorNumber = 0;                 // the errno behind a failure, 0 when none applies

    explicit operator bool() const { return content.has_value(); }
};

// Test hook: faults the writer pretends to meet, so tests can show that a full disk or a
// failing rename leaves the old file in place. Never installed outside tests.
struct FileSystemFaults {
    long long failWriteAfterBytes = -1;  // >= 0: writes fail (as a full disk) past this many bytes
    bool failSync = false;               // fsync of the written file fails
    bool failRename = false;             // the final rename fails
};

class FileSystem {
public:
    static constexpr size_t kDefaultCopyLimit = size_t{64} << 20;

    // Reads the whole file; refuses (with an error naming the limit) files larger than
    // maxBytes, so a corrupt or hostile file cannot exhaust memory. The file is opened
    // without blocking and refused unless it is a regular file, so a FIFO, a device or a
    // folder under the name never hangs or misleads the reader.
    static FileReadResult ReadWholeFile(const std::string& path, size_t maxBytes);

    // Replaces the file's content so that a crash at any moment leaves either the old or
    // the new content: writes a temporary file in the same folder, syncs it, renames it
    // over the target and syncs the folder. On failure the temporary file is removed and
    // the target is untouched.
    static FileResult WriteFileAtomic(const std::string& path, const std::string& text);

    // Creates the folder and its parents when missing; fails when a non-folder is in the way.
    static FileResult EnsureDirectory(const std::string& path);
    // True when path names an existing regular file (following symlinks).
    static bool FileExists(const std::string& path);
    // Copies a regular file through WriteFileAtomic (the copy is complete or absent).
    static FileResult CopyFile(const std::string& from, const std::string& to,
                               size_t maxBytes = kDefaultCopyLimit);
    // Renames within one file system and syncs the target's folder.
    static FileResult RenameFile(const std::string& from, const std::string& to);
    // Removes a file; a file that is already gone counts as removed.
    static FileResult RemoveFile(const std::string& path);

    // A failure's errorNumber in a few plain words for a person who is not a programmer
    // ("disk full"), for messages shown to users rather than logs.
    static std::string InWords(int errorNumber);

    // Installs faults for the writer (nullptr removes them); returns the previous ones.
    static const FileSystemFaults* SetFaultsForTesting(const FileSystemFaults* faults);

    // Installs faults for one scope.
    class ScopedFaults {
    public:
        explicit ScopedFaults(const FileSystemFaults& faults)
            : m_Faults(faults), m_Previous(SetFaultsForTesting(&m_Faults)) {}
        ~ScopedFaults() { SetFaultsForTesting(m_Previous); }
        ScopedFaults(const ScopedFaults&) = delete;
        ScopedFaults& operator=(const ScopedFaults&) = delete;

    private:
        FileSystemFaults m_Faults;
        const FileSystemFaults* m_Previous;
    };
};

}  // namespace engine
