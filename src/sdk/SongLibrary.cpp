/*
 * Keeps a folder of imported songs in step with its songs.json. An import calls BeginStaging,
 * fills the folder it returns and passes that folder to Commit with the song's record; Remove is
 * the way back out. Commit and Remove both hold ListLock while they read the list, filter it
 * through Without and write it back, whereas ReadSongs reads without the lock. Load does the
 * checking for readers and writers alike, and its broken flag is what stops a writer from
 * replacing a list it could not understand.
 */
#include "sdk/SongLibrary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <system_error>

#include "engine/assets/JsonText.h"
#include "engine/host/FileSystem.h"

namespace sdk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStagingPrefix = ".staging-";

// Holds the library's lock file for one read-modify-write of the list, so the game and
// the command-line importer never interleave their changes.
class ListLock {
public:
    // The lock sits on a file of its own because songs.json is replaced by renaming, which would
    // leave a lock on the old file behind. The folder must already exist, since open creates the
    // file but not its parent. flock waits until another holder lets go.
    explicit ListLock(const fs::path& dir) {
        m_Fd = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_Fd >= 0 && ::flock(m_Fd, LOCK_EX) != 0) {
            ::close(m_Fd);
            // Marks the lock as not held and keeps the destructor from closing the descriptor a
            // second time.
            m_Fd = -1;
        }
    }
    ~ListLock() {
        // Closing the descriptor also releases the flock, so the lock lasts exactly as long as the
        // object's scope.
        if (m_Fd >= 0) ::close(m_Fd);
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

fs::path ChartPath(const fs::path& dir, long long id) { return dir / "charts" / (std::to_string(id) + ".json"); }
fs::path AudioPath(const fs::path& dir, long long id) { return dir / "audio" / (std::to_string(id) + ".ogg"); }
fs::path CoverPath(const fs::path& dir, long long id) { return dir / "covers" / (std::to_string(id) + ".png"); }

// The record's id when it is an integer of the library's range.
std::optional<long long> RecordId(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find("id");
    // A number written as 1000000.0 is a float to the parser and is refused here, although its
    // value is in range.
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    const long long id = it->get<long long>();
    if (!SongLibrary::IsLibraryId(id)) return std::nullopt;
    return id;
}

// The list's records but the one with the id (moved out of songs).
nlohmann::json Without(nlohmann::json& songs, long long id) {
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& song : songs)
        if (RecordId(song) != id) kept.push_back(std::move(song));
    return kept;
}

// Staging folders are named after the process that made them; one whose process is gone
// was left by an import that was killed.
bool StagingOwnerGone(const std::string& name) {
    if (name.rfind(kStagingPrefix, 0) != 0) return false;
    // strtol stops at the dash after the number, so ".staging-4321-aB3xYz" gives 4321.
    const long pid = std::strtol(name.c_str() + kStagingPrefix.size(), nullptr, 10);
    // Zero and negative numbers address process groups in kill, so they must not reach it.
    if (pid <= 0) return true;
    // Signal 0 only tests whether the process exists. Failing with EPERM means it does exist under
    // another user, so only ESRCH counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int SongLibrary::IdForAudio(const void* data, size_t bytes) {
    uint64_t hash = 14695981039346656037ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    // The remainder is at most 999999999, so the largest id is 1000999999 and fits an int. Zero
    // bytes leave the starting hash, whose remainder 346656037 gives id 347656037.
    return kFirstId + static_cast<int>(hash % static_cast<uint64_t>(kIdSpan));
}

std::string SongLibrary::CleanText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
        // one. For C3 A9, C3 >> 5 is 6, so the length is 2, and A9 passes the continuation test
        // below.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 2) valid = c >= 0xC2;  // no overlong forms
        // A bad sequence uses up one byte only, so decoding resumes at the very next byte and a
        // good character there is not lost.
        if (!valid) length = 1;
        // Checked before appending, so a character is never split: with 127 bytes written, a
        // two-byte character would make 129 and ends the loop.
        if (out.size() + (valid ? length : 1) > kMaxTextBytes) break;
        if (!valid || c < 0x20 || c == 0x7F)
            out += (valid && (c == '\t' || c == '\n' || c == '\r')) ? ' ' : '?';
        else
            out.append(text.substr(i, length));
        i += length;
    }
    // Trimming comes after the cut, so a space left at the end by the cut goes too. Text of spaces
    // alone becomes empty.
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

nlohmann::json SongLibrary::ReadSongs(std::string& error) const {
    bool broken = false;
    return Load(error, broken);
}

nlohmann::json SongLibrary::Load(std::string& error, bool& broken) const {
    nlohmann::json songs = nlohmann::json::array();
    const fs::path list = m_Dir / "songs.json";
    // A missing list is an empty library rather than a broken one, which lets the first Commit
    // create it.
    if (!engine::FileSystem::FileExists(list.string())) return songs;
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(list.string(), kMaxListBytes);
    if (!read) {
        error = "the library's song list cannot be read: " + read.error;
        broken = true;
        return songs;
    }
    std::string parseError;
    std::optional<nlohmann::json> parsed = engine::JsonText::Parse(*read.content, parseError);
    if (!parsed || !parsed->is_array()) {
        error = "the library's song list is not a JSON array" + (parsed ? std::string() : ": " + parseError);
        broken = true;
        return songs;
    }
    if (parsed->size() > kMaxSongs) {
        error = "the library's song list has more than " + std::to_string(kMaxSongs) + " songs";
        broken = true;
        return songs;
    }
    std::set<long long> seen;
    for (nlohmann::json& record : *parsed) {
        const std::optional<long long> id = RecordId(record);
        // Notes a reason without setting broken, so one bad record costs only itself. Reasons are
        // joined with "; ".
        auto skip = [&](const std::string& why) {
            if (!error.empty()) error += "; ";
            error += why;
        };
        if (!id) {
            skip("a library song without a library id is left out");
            continue;
        }
        const std::string name = std::to_string(*id);
        if (!seen.insert(*id).second) {
            skip("library song " + name + " is listed twice; the first is kept");
            continue;
        }
        const auto title = record.find("name");
        if (title == record.end() || !title->is_string() || title->get_ref<const std::string&>().size() > kMaxTextBytes) {
            skip("library song " + name + " has no usable name and is left out");
            continue;
        }
        // The cover is not checked, because a song may have none.
        if (!engine::FileSystem::FileExists(ChartPath(m_Dir, *id).string()) ||
            !engine::FileSystem::FileExists(AudioPath(m_Dir, *id).string())) {
            skip("library song " + name + " lacks its chart or audio and is left out");
            continue;
        }
        songs.push_back(std::move(record));
    }
    return songs;
}

fs::path SongLibrary::BeginStaging(std::string& error) const {
    if (engine::FileResult made = engine::FileSystem::EnsureDirectory(m_Dir.string()); !made) {
        error = "the library folder cannot be made: " + made.error;
        return {};
    }
    std::error_code ec;
    // Clearing leftovers is best effort: errors land in ec and do not stop the new import. Folders
    // of running processes are spared, so two imports can stage side by side.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Dir, ec))
        if (entry.is_directory(ec) && StagingOwnerGone(entry.path().filename().string()))
            fs::remove_all(entry.path(), ec);
    std::string pattern = (m_Dir / (std::string(kStagingPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards. Being inside
    // the library folder, the staged files can be moved into place by a plain rename.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "no room for a new song in the library: " + engine::FileSystem::InWords(errno);
        return {};
    }
    return pattern;
}

void SongLibrary::Discard(const fs::path& staging) const {
    std::error_code ec;
    fs::remove_all(staging, ec);
}

nlohmann::json SongLibrary::ReadListForWrite(std::string& error, bool& ok) const {
    bool broken = false;
    nlohmann::json songs = Load(error, broken);
    // A list that cannot be read is not written over: the player may still repair it.
    ok = !broken;
    return songs;
}

bool SongLibrary::WriteList(const nlohmann::json& songs, std::string& error) const {
    engine::FileResult written = engine::FileSystem::WriteFileAtomic((m_Dir / "songs.json").string(), songs.dump(1));
    if (!written) error = "the library's song list cannot be written: " + written.error;
    return static_cast<bool>(written);
}

bool SongLibrary::Commit(const fs::path& staging, const nlohmann::json& record, std::string& error) const {
    const std::optional<long long> id = RecordId(record);
    if (!id) {
        error = "the song record has no library id";
        return false;
    }
    ListLock lock(m_Dir);
    if (!lock.Held()) {
        error = "the library cannot be locked for writing";
        return false;
    }
    bool ok = false;
    // Read before any file is moved, so a broken list ends the commit with the staging folder
    // untouched.
    nlohmann::json songs = ReadListForWrite(error, ok);
    if (!ok) return false;
    for (const char* folder : {"charts", "audio", "covers"}) {
        if (engine::FileResult made = engine::FileSystem::EnsureDirectory((m_Dir / folder).string()); !made) {
            error = made.error;
            return false;
        }
    }
    // Files first, the record last: until the list names the song, its files are unused.
    struct Move {
        std::string_view staged;
        fs::path target;
        bool optional;
    };
    const Move moves[] = {{kStagedAudio, AudioPath(m_Dir, *id), false},
                          {kStagedChart, ChartPath(m_Dir, *id), false},
                          {kStagedCover, CoverPath(m_Dir, *id), true}};
    for (const Move& move : moves) {
        const fs::path from = staging / move.staged;
        // Importing a song again without a cover also drops the cover of the earlier import.
        if (move.optional && !fs::exists(from)) {
            engine::FileSystem::RemoveFile(move.target.string());
            continue;
        }
        if (engine::FileResult moved = engine::FileSystem::RenameFile(from.string(), move.target.string()); !moved) {
            error = moved.error;
            return false;
        }
    }
    // A replaced song moves to the end of the list, as the new record is appended.
    nlohmann::json updated = Without(songs, *id);
    updated.push_back(record);
    if (!WriteList(updated, error)) return false;
    // Reached only on success; after a failure the staging folder remains for the caller to
    // Discard.
    Discard(staging);
    return true;
}

bool SongLibrary::Remove(int id, std::string& error) const {
    if (!IsLibraryId(id)) {
        error = std::to_string(id) + " is not a library song's id";
        return false;
    }
    ListLock lock(m_Dir);
    if (!lock.Held()) {
        error = "the library cannot be locked for writing";
        return false;
    }
    bool ok = false;
    nlohmann::json songs = ReadListForWrite(error, ok);
    if (!ok) return false;
    const nlohmann::json updated = Without(songs, id);
    // Equal sizes mean Without dropped nothing, so the id was not listed and neither the list nor
    // the files are touched.
    if (updated.size() == songs.size()) {
        error = "no song " + std::to_string(id) + " in the library";
        return false;
    }
    if (!WriteList(updated, error)) return false;
    // The files go after the list is written, so a stop in between leaves unused files rather than
    // a record without its chart. Results are ignored, since the song is already out of the list.
    for (const fs::path& file : {AudioPath(m_Dir, id), ChartPath(m_Dir, id), CoverPath(m_Dir, id)})
        engine::FileSystem::RemoveFile(file.string());
    return true;
}

}  // namespace sdk
