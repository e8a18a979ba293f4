// The song library in the data folder: the content service serves it after the built-in
// songs, a broken or hostile library costs only its own songs, and every change of it
// leaves a whole list behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/FileSystem.h"
#include "engine/host/HeadlessHost.h"
#include "sdk/ContentFolderFixture.h"
#include "sdk/ContentService.h"
#include "sdk/SongLibrary.h"

namespace {

namespace fs = std::filesystem;
using contenttest::AnswerRecorder;
using contenttest::ContentFolder;
using contenttest::Received;
using nlohmann::json;
using sdk::ContentService;
using sdk::SongLibrary;

// Exercises the song library from three sides: served over the bridge, changed on disk, and
// through the static helpers for text and ids. The serving tests write library files beside the
// scratch content folder, start the service, and use Ask to send a request, advance frames and
// collect the answers from a recorder in the scene. The changing tests need no service: they stage
// a folder, commit or remove a song, and inspect the library folder directly. Both groups turn on
// songs.json, the list that decides which library songs exist.
constexpr int kSong = 1000123;
const std::string kSongText = "1000123";

class SongLibraryTest : public testing::Test {
protected:
    // The object's name must equal the receiver name in Start's config, or the answers do not
    // reach the recorder. The threshold is raised because some tests feed in broken lists on
    // purpose, and messages below Error would only clutter their output.
    SongLibraryTest() {
        folder.FillDefault();
        recorder = host.GetScene().CreateGameObject("Receiver")->AddComponent<AnswerRecorder>();
        engine::SetLogThreshold(engine::LogLevel::Error);
    }
    ~SongLibraryTest() override { engine::SetLogThreshold(m_LogThreshold); }

    fs::path Library() const { return folder.Root().parent_path() / "library"; }
    void WriteLibrary(const std::string& relative, std::string_view text) const {
        ContentFolder::WriteAt(Library() / relative, text);
    }
    // A library song's files, with its record in a list of only it.
    void AddSongFiles(int id) const {
        // Only the three files are written here; the record in songs.json is up to the test, which
        // lets a list omit or misdescribe a song that has its files.
        const std::string name = std::to_string(id);
        WriteLibrary("charts/" + name + ".json", R"([{"ID":1,"t":0,"st":500,"l":3}])");
        WriteLibrary("audio/" + name + ".ogg", "OggS-mine");
        WriteLibrary("covers/" + name + ".png", "png");
    }

    void Start() {
        sdk::ContentServiceConfig config{folder.Root().string(), "Receiver"};
        config.libraryDir = Library().string();
        service = ContentService::Register(host.GetBridge(), host.GetMessages(), config);
        ASSERT_NE(service, nullptr);
        handle = host.GetBridge().CallStatic(ContentService::kClassName, "instance").AsHandle();
    }
    // Clearing first means the result holds only this request's answers. They are delivered while
    // frames run, hence the three frames before a copy is returned.
    std::vector<Received> Ask(const std::string& method, const engine::NativeBridge::Args& args = {}) {
        recorder->received.clear();
        EXPECT_TRUE(host.GetBridge().Call(handle, method, args).ok) << method;
        host.RunFrames(3);
        return recorder->received;
    }
    // The ids of the served song list, in order.
    std::vector<long long> ListedIds() {
        // Anything but exactly one list message yields {-1}, which matches none of the expected
        // lists, so the comparison fails instead of json::parse throwing on a failure text.
        const std::vector<Received> answers = Ask("VelbriskLoadAndPostMusicList");
        if (answers.size() != 1 || answers[0].method != "VelbriskOnMusicListData") return {-1};
        std::vector<long long> ids;
        for (const json& song : json::parse(answers[0].argument)) ids.push_back(song.at("id").get<long long>());
        return ids;
    }

    // Initialised before the constructor body raises the threshold, so it holds the level the
    // destructor has to restore.
    const engine::LogLevel m_LogThreshold = engine::GetLogThreshold();
    // Declared before host and therefore destroyed after it, so the files outlast the service and
    // host that read them.
    ContentFolder folder;
    engine::HeadlessHost host;
    AnswerRecorder* recorder = nullptr;
    std::shared_ptr<ContentService> service;
    engine::NativeHandle handle;
};

TEST_F(SongLibraryTest, LibrarySongsAreServedAfterTheBuiltInOnesFromTheLibraryFolder) {
    AddSongFiles(kSong);
    WriteLibrary("songs.json", R"([{"id":1000123,"name":"Mine","singer":"Me","cover":1000123}])");
    Start();
    EXPECT_EQ(ListedIds(), (std::vector<long long>{1, 2, kSong}));
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicConfig", {kSongText}),
              (std::vector<Received>{{"VelbriskOnMusicConfigData", R"([{"ID":1,"t":0,"st":500,"l":3}])"}}));
    // The expected path is canonical because the service answers with a resolved path; the two
    // would differ wherever the temporary folder is reached through a symlink.
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicPath", {kSong}),
              (std::vector<Received>{{"VelbriskOnMusicPathData", fs::canonical(Library() / "audio/1000123.ogg").string()}}));
    // The cover path comes back as the call's own result and not as a message, so Ask, which
    // discards the result, is of no use here.
    const engine::NativeResult cover = host.GetBridge().Call(handle, "VelbriskLoadAndPostMusicCover", {kSong});
    ASSERT_NE(cover.AsString(), nullptr);
    EXPECT_EQ(*cover.AsString(), fs::canonical(Library() / "covers/1000123.png").string());
    // Built-in songs still come from the content folder; the library's songs come first
    // from the library, and one it lacks from the content folder (as a chart's check has it).
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicConfig", {"1"}),
              (std::vector<Received>{{"VelbriskOnMusicConfigData", std::string(contenttest::kChart1)}}));
    // Chart 1000123 now exists in both folders and must still come from the library, 1000124
    // exists only in the content folder and is served as [8], and 1000125 exists in neither and
    // gives the failure message.
    folder.Write("charts/1000123.json", "[9]");
    folder.Write("charts/1000124.json", "[8]");
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicConfig", {kSongText}),
              (std::vector<Received>{{"VelbriskOnMusicConfigData", R"([{"ID":1,"t":0,"st":500,"l":3}])"}}));
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicConfig", {"1000124"}),
              (std::vector<Received>{{"VelbriskOnMusicConfigData", "[8]"}}));
    EXPECT_EQ(Ask("VelbriskLoadAndPostMusicConfig", {"1000125"}),
              (std::vector<Received>{{"VelbriskCallBackFailure", "VelbriskGetTableFailure"}}));
}

TEST_F(SongLibraryTest, ABrokenLibraryLeavesOnlyTheBuiltInSongsAndBadRecordsOnlyThemselves) {
    AddSongFiles(kSong);
    AddSongFiles(1000200);
    WriteLibrary("charts/1000300.json", "[]");  // no audio
    struct Case {
        const char* what;
        std::string list;
        std::vector<long long> ids;
    };
    // Put beside a bad record in the rows below; kSong in the result shows that the bad one cost
    // nothing else.
    const std::string good = R"({"id":1000123,"name":"Mine"})";
    // Text that is not a readable array gives {1, 2}. The id 2147483647 still fits a 32-bit int,
    // so that row tests the range and not overflow, and the song listed twice is served once.
    const std::vector<Case> cases = {
        {"not JSON", "[{\"id\":1000123", {1, 2}},
        {"not an array", R"({"id":1000123,"name":"Mine"})", {1, 2}},
        {"too deep", std::string(200, '[') + std::string(200, ']'), {1, 2}},
        {"a built-in id", "[" + good + R"(,{"id":2,"name":"Taken"}])", {1, 2, kSong}},
        {"an id beyond the range", "[" + good + R"(,{"id":2147483647,"name":"Far"}])", {1, 2, kSong}},
        {"an id as text", "[" + good + R"(,{"id":"1000200","name":"Text"}])", {1, 2, kSong}},
        {"a song listed twice", "[" + good + "," + good + "]", {1, 2, kSong}},
        {"a song without its audio", "[" + good + R"(,{"id":1000300,"name":"Silent"}])", {1, 2, kSong}},
        {"a song without a name", "[" + good + R"(,{"id":1000200}])", {1, 2, kSong}},
        {"a record that is no object", "[" + good + R"(,7,{"id":1000200,"name":"Two"}])", {1, 2, kSong, 1000200}},
    };
    // Started once, before any list exists: the rows can pass only if the service reads songs.json
    // again for each request.
    Start();
    for (const Case& c : cases) {
        WriteLibrary("songs.json", c.list);
        EXPECT_EQ(ListedIds(), c.ids) << c.what;
    }
    fs::remove(Library() / "songs.json");
    EXPECT_EQ(ListedIds(), (std::vector<long long>{1, 2})) << "no library at all";
    // A list over the size bound is refused before it is read.
    WriteLibrary("songs.json", "[" + good + std::string(SongLibrary::kMaxListBytes, ' ') + "]");
    // The padding is white space, so the text is valid JSON holding a good record; record and
    // brackets push it past kMaxListBytes, which leaves size as the only ground for refusal.
    EXPECT_EQ(ListedIds(), (std::vector<long long>{1, 2})) << "too large";
}

// A staging folder as an import leaves it just before committing.
fs::path Stage(const SongLibrary& library, const std::string& chart, bool cover) {
    std::string error;
    const fs::path staging = library.BeginStaging(error);
    EXPECT_FALSE(staging.empty()) << error;
    ContentFolder::WriteAt(staging / SongLibrary::kStagedAudio, "OggS-new");
    if (!chart.empty()) ContentFolder::WriteAt(staging / SongLibrary::kStagedChart, chart);
    if (cover) ContentFolder::WriteAt(staging / SongLibrary::kStagedCover, "png-new");
    return staging;
}

std::string ReadText(const fs::path& path) {
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(path.string(), 1 << 20);
    return read ? *read.content : "(missing)";
}

TEST_F(SongLibraryTest, CommitAddsOrReplacesASongAndRemoveTakesItAway) {
    const SongLibrary library(Library());
    std::string error;
    ASSERT_TRUE(library.Commit(Stage(library, "[1]", true), {{"id", kSong}, {"name", "First"}}, error)) << error;
    ASSERT_TRUE(library.Commit(Stage(library, "[2]", true), {{"id", 1000200}, {"name", "Second"}}, error)) << error;
    // The same audio imported again replaces its song under the same id, in place.
    ASSERT_TRUE(library.Commit(Stage(library, "[3]", false), {{"id", kSong}, {"name", "Again"}}, error)) << error;
    json songs = library.ReadSongs(error);
    EXPECT_TRUE(error.empty()) << error;
    // The first two commits list kSong and then 1000200. Committing kSong again drops its old
    // record and puts the new one at the end, so there are still two and kSong is last.
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].at("id"), 1000200);
    EXPECT_EQ(songs[1].at("name"), "Again");
    EXPECT_EQ(ReadText(Library() / "charts/1000123.json"), "[3]");
    EXPECT_FALSE(fs::exists(Library() / "covers/1000123.png")) << "the old cover went with the old import";
    for (const fs::directory_entry& entry : fs::directory_iterator(Library()))
        EXPECT_NE(entry.path().filename().string().rfind(".staging-", 0), 0u) << "left behind: " << entry.path();

    ASSERT_TRUE(library.Remove(kSong, error)) << error;
    songs = library.ReadSongs(error);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_FALSE(fs::exists(Library() / "audio/1000123.ogg"));
    EXPECT_FALSE(fs::exists(Library() / "charts/1000123.json"));
    EXPECT_FALSE(library.Remove(kSong, error)) << "already gone";
    EXPECT_FALSE(library.Remove(2, error)) << "a built-in id is never removed";
    EXPECT_TRUE(fs::exists(Library() / "audio/1000200.ogg"));
}

TEST_F(SongLibraryTest, AFailedOrKilledChangeLeavesTheListAsItWas) {
    const SongLibrary library(Library());
    std::string error;
    ASSERT_TRUE(library.Commit(Stage(library, "[1]", false), {{"id", kSong}, {"name", "First"}}, error));
    const std::string before = ReadText(Library() / "songs.json");

    // A staging folder missing its chart is refused; the list is untouched.
    EXPECT_FALSE(library.Commit(Stage(library, "", false), {{"id", 1000200}, {"name", "Half"}}, error));
    EXPECT_EQ(ReadText(Library() / "songs.json"), before);

    // The list's own write fails (a full disk): the list is untouched.
    engine::FileSystemFaults full;
    // With zero bytes allowed, a write through engine::FileSystem fails at once. Stage writes its
    // audio and chart with std::ofstream, so those files are still made and the failure falls on
    // Commit.
    full.failWriteAfterBytes = 0;
    const engine::FileSystemFaults* previous = engine::FileSystem::SetFaultsForTesting(&full);
    EXPECT_FALSE(library.Commit(Stage(library, "[2]", false), {{"id", 1000200}, {"name", "Full"}}, error));
    EXPECT_FALSE(library.Remove(kSong, error));
    // full is a local, so the pointer to it must be taken out before the test ends.
    engine::FileSystem::SetFaultsForTesting(previous);
    EXPECT_EQ(ReadText(Library() / "songs.json"), before);

    // A list the player could still repair is never written over.
    WriteLibrary("songs.json", "[{broken");
    EXPECT_FALSE(library.Commit(Stage(library, "[2]", false), {{"id", 1000200}, {"name", "Over"}}, error));
    EXPECT_EQ(ReadText(Library() / "songs.json"), "[{broken");

    // An import killed while staging leaves its folder; the next import clears it away.
    const pid_t child = fork();
    // The child shares the scratch folder with the parent. _exit runs no destructors, so
    // ContentFolder does not delete it, and the staging folder stays as a killed import would
    // leave it.
    if (child == 0) {
        std::string e;
        library.BeginStaging(e);
        _exit(0);
    }
    int status = 0;
    // Waiting ends and reaps the child first, so the clean-up below meets the folder of a process
    // that is gone.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The closing dash keeps one process id from matching a longer one: .staging-12- is no prefix
    // of .staging-123-4.
    const std::string left = ".staging-" + std::to_string(child) + "-";
    auto leftBehind = [&] {
        int n = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(Library()))
            n += entry.path().filename().string().rfind(left, 0) == 0 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(leftBehind(), 1);
    const fs::path mine = library.BeginStaging(error);
    EXPECT_EQ(leftBehind(), 0);
    EXPECT_TRUE(fs::is_directory(mine)) << "a live import's folder stays";
}

TEST(SongLibraryText, NamesFromOutsideAreCleanedForShowing) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Tab and newline turn into spaces, other control characters into a question mark. The
    // explicit length 9 keeps the zero byte, which would otherwise end the string after nul.
    // Undecodable bytes are replaced one for one, so the pair ff fe gives two marks, while valid
    // two- and three-byte characters pass unchanged.
    const std::vector<Case> cases = {
        {"  Plain Song  ", "Plain Song"},
        {"Tab\tand\nnew line", "Tab and new line"},
        {std::string("nul\0bell\x07", 9), "nul?bell?"},
        {"caf\xc3\xa9 \xe2\x99\xaa", "caf\xc3\xa9 \xe2\x99\xaa"},
        {"bad \xff\xfe bytes \xc3", "bad ?? bytes ?"},
        {"overlong \xc0\xaf", "overlong ??"},
        {"; rm -rf / $(reboot) `x` ../../etc", "; rm -rf / $(reboot) `x` ../../etc"},  // only ever data
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SongLibrary::CleanText(c.in), c.out) << c.in;
    // Cut at the bound, never inside a character.
    std::string notes;
    for (int i = 0; i < 100; ++i) notes += "\xe2\x99\xaa";
    const std::string cut = SongLibrary::CleanText(notes);
    // Integer division rounds the bound down to whole three-byte notes: a bound of 200 would leave
    // 66 notes, 198 bytes.
    EXPECT_EQ(cut.size(), SongLibrary::kMaxTextBytes / 3 * 3);
}

TEST(SongLibraryIds, IdsComeFromTheAudioAndStayInTheirRange) {
    const std::vector<float> a(4410, 0.25f);
    std::vector<float> b = a;
    // One sample out of 4410 changes, by 0.01, and the id must change with it.
    b[100] = 0.26f;
    const int idA = SongLibrary::IdForAudio(a.data(), a.size() * sizeof(float));
    EXPECT_EQ(idA, SongLibrary::IdForAudio(a.data(), a.size() * sizeof(float)));
    EXPECT_NE(idA, SongLibrary::IdForAudio(b.data(), b.size() * sizeof(float)));
    // Feeds in 2000 different inputs, the raw bytes of n, so the range is tested on more than one
    // lucky id.
    for (int n = 0; n < 2000; ++n) {
        const int id = SongLibrary::IdForAudio(&n, sizeof n);
        EXPECT_TRUE(SongLibrary::IsLibraryId(id)) << id;
    }
    EXPECT_FALSE(SongLibrary::IsLibraryId(3));
}

}  // namespace
