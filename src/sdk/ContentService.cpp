/*
 * Serves songs, charts, audio paths, covers, resource tables and the remote configuration from
 * local folders. Most requests are answered later through the message queue, with either the data
 * or a failure text, while cover lookups and song removal return a string directly. An id or name
 * is checked first, then FolderOf picks the content folder or the player's song library, and
 * ResolveInside turns the relative path into a real file under that folder. JSON files also go
 * through ReadJsonFile, which limits their size and checks that they parse before the text is
 * passed on.
 */
#include "sdk/ContentService.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <system_error>
#include <utility>

#include "engine/assets/JsonText.h"
#include "engine/bridge/MessageQueue.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/host/FileSystem.h"
#include "sdk/SongLibrary.h"

namespace sdk {

namespace fs = std::filesystem;

namespace {

// Answer methods and failure messages the game's content bridge listens for.
constexpr std::string_view kOnMusicList = "VelbriskOnMusicListData";
constexpr std::string_view kOnMusicConfig = "VelbriskOnMusicConfigData";
constexpr std::string_view kOnMusicPath = "VelbriskOnMusicPathData";
constexpr std::string_view kOnRemoteConfig = "VelbriskOnRemoteConfigData";
constexpr std::string_view kOnFailure = "VelbriskCallBackFailure";
constexpr std::string_view kMusicListFailure = "VelbriskGetMusicListFailure";
constexpr std::string_view kTableFailure = "VelbriskGetTableFailure";
constexpr std::string_view kMusicPathFailure = "VelbriskGetMusicPathFailure";
constexpr std::string_view kRemoteConfigFailure = "VelbriskGetRemoteConfigFailure";

struct ResourceAnswer {
    std::string_view kind;
    std::string_view method;
};

// The kind is also the file name: road reads resources/road.json and answers through the method
// beside it. Keep the array size equal to the number of rows, since a spare entry would have an
// empty kind, which an empty request text would match.
constexpr std::array<ResourceAnswer, 16> kResourceAnswers{{
    {"diving_platform", "VelbriskOnDivingPlatformData"},
    {"barrier", "VelbriskOnBarrierData"},
    {"power_stone", "VelbriskOnPowerStoneData"},
    {"road", "VelbriskOnRoadData"},
    {"scene", "VelbriskOnSceneData"},
    {"car_color_table", "VelbriskOnCarColorTableData"},
    {"car_table", "VelbriskOnCarTableData"},
    {"prop", "VelbriskOnPropData"},
    {"store_list", "VelbriskOnShopListData"},
    {"background", "VelbriskOnBackgroundDataCallback"},
    {"note", "VelbriskOnNoteDataCallback"},
    {"skin", "VelbriskOnSkinDataCallback"},
    {"short_note", "VelbriskOnShortNoteDataCallback"},
    {"long_note", "VelbriskOnLongNoteDataCallback"},
    {"actor", "VelbriskOnActorDataCallback"},
    {"game_config", "VelbriskOnGameConfigDataCallback"},
}};

constexpr size_t kMaxPlainNameLength = 128;

void LogWarning(const std::string& text) {
    engine::Log(engine::LogLevel::Warning, "content service: " + text);
}

// True when path lies at or below root; both must already be canonical.
bool IsWithin(const fs::path& root, const fs::path& path) {
    // Compares whole path components and not characters, so /data/content2/a does not count as
    // lying under /data/content, although the text starts the same.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r) return false;
    return true;
}

// A readable description of a call argument for log lines, never longer than a line.
std::string Describe(const engine::NativeValue& value) {
    if (const std::string* s = engine::NativeAsString(value)) {
        std::string shown = s->size() > 64 ? s->substr(0, 64) + "..." : *s;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        return "'" + shown + "'";
    }
    if (auto i = engine::NativeAsInteger(value)) return std::to_string(*i);
    return "(not a text)";
}

}  // namespace

// The native class: its static "instance" call gives the one content object.
class ContentServiceClass : public engine::NativeClass {
public:
    // Shares ownership, so the service stays alive as long as this class object does.
    explicit ContentServiceClass(std::shared_ptr<ContentService> service) : m_Service(std::move(service)) {}

    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        if (call.method == ContentService::kInstanceMethod)
            return engine::NativeResult::Ok(call.bridge.Wrap(m_Service, std::string(call.className)));
        return engine::NativeResult::NoSuchMethod();
    }

private:
    std::shared_ptr<ContentService> m_Service;
};

ContentService::ContentService(ContentServiceConfig config, engine::MessageQueue& messages)
    : m_Config(std::move(config)), m_Messages(messages) {}

std::shared_ptr<ContentService> ContentService::Register(engine::NativeBridge& bridge,
                                                         engine::MessageQueue& messages,
                                                         ContentServiceConfig config) {
    auto service = std::make_shared<ContentService>(std::move(config), messages);
    if (!bridge.RegisterClass(std::string(kClassName), std::make_unique<ContentServiceClass>(service)))
        return nullptr;
    return service;
}

// Ok from the posting methods means that the request was accepted; whether it worked shows in the
// message that follows. The cover and removal methods carry their outcome in the returned string.
engine::NativeResult ContentService::Call(const engine::NativeCall& call) {
    const std::string_view m = call.method;
    if (m == "VelbriskLoadAndPostMusicList") {
        PostMusicList();
    } else if (m == "VelbriskLoadAndPostMusicConfig") {
        PostChart(call.Arg(0));
    } else if (m == "VelbriskLoadAndPostMusicPath" || m == "VelbriskRetryLoadAndPostMusicPath") {
        // The retry name runs the same lookup from the start; nothing is kept from an earlier
        // attempt.
        PostAudioPath(call.Arg(0));
    } else if (m == "VelbriskLoadAndPostMusicCover") {
        return engine::NativeResult::Ok(CoverPath(call.Arg(0)));
    } else if (m == "VelbriskRemoveLibrarySong") {
        return engine::NativeResult::Ok(RemoveLibrarySong(call.Arg(0)));
    } else if (m == "VelbriskLoadAndPostResource") {
        PostResource(call.Arg(0));
    } else if (m == "VelbriskLoadFirebaseRemoteConfig") {
        PostRemoteConfig();
    } else {
        return engine::NativeResult::NoSuchMethod();
    }
    return engine::NativeResult::Ok();
}

// Accepts a song id as an integer or a text and returns its one plain decimal spelling, from 0 to
// INT_MAX. Callers build file names from the result and RemoveLibrarySong converts it back to an
// int, so both rely on it holding digits alone and fitting the range.
std::optional<std::string> ContentService::ParseSongId(const engine::NativeValue& value) {
    if (auto i = engine::NativeAsInteger(value)) {
        if (*i < 0 || *i > INT_MAX) return std::nullopt;
        return std::to_string(*i);
    }
    const std::string* text = engine::NativeAsString(value);
    // INT_MAX has ten digits, so longer texts are out of range; stopping them here also means that
    // the conversion below cannot overflow a long long.
    if (text == nullptr || text->empty() || text->size() > 10) return std::nullopt;
    if (!std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    // 0 itself is allowed, but 007 is refused, so that one song cannot be asked for under several
    // file names.
    if (text->size() > 1 && (*text)[0] == '0') return std::nullopt;
    long long id = 0;
    std::from_chars(text->data(), text->data() + text->size(), id);
    // Catches what the length check lets through: 2147483648 has ten digits but is one above the
    // limit.
    if (id > INT_MAX) return std::nullopt;
    return *text;
}

// No separator is among the accepted characters and a leading dot is refused, so the name stays a
// single path component and cannot be a parent reference; dots further in, as in a.b, are fine.
bool ContentService::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPlainNameLength || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
    });
}

const std::string& ContentService::FolderOf(std::string_view id, const fs::path& relative) const {
    // from_chars reads the leading digits and leaves 0 when there are none, which matters for
    // cover names, as these may be words.
    long long value = 0;
    std::from_chars(id.data(), id.data() + id.size(), value);
    if (m_Config.libraryDir.empty() || !SongLibrary::IsLibraryId(value)) return m_Config.contentDir;
    std::error_code ec;
    // The library is preferred when it has the file; otherwise the content folder is used. An
    // error while looking counts as not found, because this overload reports through ec and does
    // not throw. The choice is no check of the file: ResolveInside still does that.
    return fs::exists(fs::path(m_Config.libraryDir) / relative, ec) ? m_Config.libraryDir : m_Config.contentDir;
}

// Works in two stages: the path is first rejected by its form if it is empty, absolute or has dot
// components, then links are resolved and the real location is compared with the real root.
// Failures give an empty result; a missing file is logged only on request.
std::optional<fs::path> ContentService::ResolveInside(const std::string& folder, const fs::path& relative,
                                                      bool logMissing) const {
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    for (const fs::path& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code ec;
    // The root is made canonical too, so that the comparison still holds when the content folder
    // itself is reached through a link.
    const fs::path root = fs::canonical(folder, ec);
    if (ec) {
        LogWarning("the content folder '" + folder + "' cannot be opened: " + ec.message());
        return std::nullopt;
    }
    // canonical follows links and fails for a path that does not exist. A link inside the folder
    // that points elsewhere therefore shows its true target here and is refused by the check
    // below.
    const fs::path resolved = fs::canonical(root / relative, ec);
    if (ec) {  // missing, or a dangling link
        if (logMissing) LogWarning(relative.string() + " is missing from the content folder");
        return std::nullopt;
    }
    if (!IsWithin(root, resolved)) {
        LogWarning("refusing " + relative.string() + ": it leads outside the content folder");
        return std::nullopt;
    }
    // Keeps out directories, and also pipes and devices, on which a read could block.
    if (!fs::is_regular_file(resolved, ec)) {
        LogWarning("refusing " + relative.string() + ": not a regular file");
        return std::nullopt;
    }
    return resolved;
}

std::optional<std::string> ContentService::ReadJsonFile(const std::string& folder, const fs::path& relative,
                                                        size_t maxBytes, bool mustBeArray, bool logMissing) const {
    const std::optional<fs::path> path = ResolveInside(folder, relative, logMissing);
    if (!path) return std::nullopt;
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(path->string(), maxBytes);
    if (!read) {
        LogWarning(read.error);
        return std::nullopt;
    }
    std::string error;
    // Parsed as a check only; the resulting value serves the array test and is then dropped.
    std::optional<nlohmann::json> parsed = engine::JsonText::Parse(*read.content, error);
    if (!parsed) {
        LogWarning(relative.string() + " is not JSON: " + error);
        return std::nullopt;
    }
    if (mustBeArray && !parsed->is_array()) {
        LogWarning(relative.string() + " is not a JSON array");
        return std::nullopt;
    }
    // Hands on the file's own text and not a fresh dump, so key order and number formatting stay
    // as written.
    return std::move(*read.content);
}

// Takes the text by value so that callers can move a whole chart or list into the queue without
// copying it.
void ContentService::Answer(std::string_view method, std::string text) {
    m_Messages.Post(m_Config.receiver, std::string(method), std::move(text));
}

// The failures share one receiving method, so the message text is what tells the game which
// request failed.
void ContentService::Fail(std::string_view message) {
    m_Messages.Post(m_Config.receiver, std::string(kOnFailure), std::string(message));
}

void ContentService::PostMusicList() {
    // Each pending forced failure uses up one request before any file is read: with the counter at
    // 2, the next two requests fail and the third is served normally.
    if (m_FailListRequests > 0) {
        --m_FailListRequests;
        Fail(kMusicListFailure);
        return;
    }
    std::optional<std::string> text = SongListText();
    if (!text) return Fail(kMusicListFailure);
    Answer(kOnMusicList, std::move(*text));
}

// The content folder's list is required and the library is an addition: without the first the
// result is empty, while trouble with the second still leaves the first to return.
std::optional<std::string> ContentService::SongListText() const {
    std::optional<std::string> text = ReadJsonFile(m_Config.contentDir, "songs.json", kMaxListBytes, true, true);
    if (!text || m_Config.libraryDir.empty()) return text;
    std::string error;
    // Read anew on each request, so songs added to or removed from the library show up in the next
    // list. Songs that come back along with an error are still merged.
    nlohmann::json library = SongLibrary(m_Config.libraryDir).ReadSongs(error);
    if (!error.empty()) LogWarning("song library: " + error);
    if (library.empty()) return text;
    // ReadJsonFile gave back text, so it is parsed a second time to be extended; it was already
    // checked to be an array, which the push_back below depends on.
    std::optional<nlohmann::json> songs = engine::JsonText::Parse(*text, error);
    if (!songs) return text;
    for (nlohmann::json& song : library) songs->push_back(std::move(song));
    // Library songs follow the content folder's own. Only a merged list is written out again; the
    // earlier returns pass the file's text unchanged.
    return songs->dump();
}

// Song 12 is looked up as charts/12.json. A bad id, a missing file and a file that is not a JSON
// array all end in the same failure message, and the log tells them apart.
void ContentService::PostChart(const engine::NativeValue& songId) {
    const std::optional<std::string> id = ParseSongId(songId);
    if (!id) {
        LogWarning("chart request with a bad song id " + Describe(songId));
        return Fail(kTableFailure);
    }
    std::optional<std::string> text =
        ReadJsonFile(FolderOf(*id, fs::path("charts") / (*id + ".json")), fs::path("charts") / (*id + ".json"),
                     kMaxListBytes, true, true);
    if (!text) return Fail(kTableFailure);
    Answer(kOnMusicConfig, std::move(*text));
}

void ContentService::PostAudioPath(const engine::NativeValue& songId) {
    const std::optional<std::string> id = ParseSongId(songId);
    if (!id) {
        LogWarning("audio request with a bad song id " + Describe(songId));
        return Fail(kMusicPathFailure);
    }
    const fs::path relative = fs::path("audio") / (*id + ".ogg");
    const std::optional<fs::path> path = ResolveInside(FolderOf(*id, relative), relative, true);
    if (!path) return Fail(kMusicPathFailure);
    // Only the path is sent, so the file is not opened here; asking for read permission now lets
    // the game hear of a failure at once and not when it tries to play the song.
    if (::access(path->c_str(), R_OK) != 0) {
        LogWarning(relative.string() + " cannot be read");
        return Fail(kMusicPathFailure);
    }
    Answer(kOnMusicPath, path->string());
}

// Returns the picture's path, or an empty string when there is none to use. An id of 5 leads to
// covers/5.png, and a text may be any plain name, not just digits.
std::string ContentService::CoverPath(const engine::NativeValue& coverId) const {
    std::string name;
    if (auto i = engine::NativeAsInteger(coverId)) {
        // A negative number leaves the name empty, which the check below treats as a bad id.
        if (*i >= 0) name = std::to_string(*i);
    } else if (const std::string* text = engine::NativeAsString(coverId)) {
        if (IsPlainName(*text)) name = *text;
    }
    if (name.empty()) {
        LogWarning("cover request with a bad cover id " + Describe(coverId));
        return {};
    }
    // Covers are optional: a missing one is the normal "keep the default picture".
    const fs::path cover = fs::path("covers") / (name + ".png");
    const std::optional<fs::path> path = ResolveInside(FolderOf(name, cover), cover, false);
    return path ? path->string() : std::string();
}

// An empty string means that the song was removed; any other text is the reason it was not.
std::string ContentService::RemoveLibrarySong(const engine::NativeValue& songId) const {
    const std::optional<std::string> id = ParseSongId(songId);
    if (!id) return "bad song id " + Describe(songId);
    if (m_Config.libraryDir.empty()) return "there is no song library";
    std::string error;
    // stoi cannot throw here, because ParseSongId has already limited the id to digits up to
    // INT_MAX.
    if (!SongLibrary(m_Config.libraryDir).Remove(std::stoi(*id), error)) {
        LogWarning("song " + *id + " cannot be removed: " + error);
        return error;
    }
    return {};
}

void ContentService::PostResource(const engine::NativeValue& kind) {
    // The text is compared with the table before it becomes part of a path, so only the listed
    // kinds are read from disk.
    const std::string* text = engine::NativeAsString(kind);
    const ResourceAnswer* answer = nullptr;
    if (text != nullptr)
        for (const ResourceAnswer& a : kResourceAnswers)
            if (a.kind == *text) answer = &a;
    // The resource kinds have no failure answer: an unknown or missing one stays unanswered.
    if (answer == nullptr) {
        LogWarning("no such resource kind " + Describe(kind));
        return;
    }
    std::optional<std::string> data =
        ReadJsonFile(m_Config.contentDir, fs::path("resources") / (*text + ".json"), kMaxListBytes, false, true);
    // A missing or broken file also goes unanswered; ReadJsonFile has already logged the cause.
    if (data) Answer(answer->method, std::move(*data));
}

void ContentService::PostRemoteConfig() {
    // The last argument keeps a missing file out of the log, but the game still gets the failure
    // message. The top level need not be an array.
    std::optional<std::string> text = ReadJsonFile(m_Config.contentDir, "remote_config.json", kMaxRemoteConfigBytes, false, false);
    if (!text) return Fail(kRemoteConfigFailure);
    Answer(kOnRemoteConfig, std::move(*text));
}

}  // namespace sdk
