// The desktop content service: what it answers from a content folder, in which frame,
// and that nothing it answers ever names a file outside that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "sdk/ContentFolderFixture.h"
#include "sdk/ContentService.h"

namespace {

namespace fs = std::filesystem;
using contenttest::AnswerRecorder;
using contenttest::ContentFolder;
using contenttest::Received;
using engine::NativeValue;
using sdk::ContentService;

const std::string kList = "VelbriskLoadAndPostMusicList";
const std::string kChart = "VelbriskLoadAndPostMusicConfig";
const std::string kPath = "VelbriskLoadAndPostMusicPath";
const std::string kRetryPath = "VelbriskRetryLoadAndPostMusicPath";
const std::string kCover = "VelbriskLoadAndPostMusicCover";
const std::string kResource = "VelbriskLoadAndPostResource";
const std::string kRemote = "VelbriskLoadFirebaseRemoteConfig";

// Failures share one message method, and only the argument tells which kind of request failed.
const Received kListFailure{"VelbriskCallBackFailure", "VelbriskGetMusicListFailure"};
const Received kTableFailure{"VelbriskCallBackFailure", "VelbriskGetTableFailure"};
const Received kPathFailure{"VelbriskCallBackFailure", "VelbriskGetMusicPathFailure"};
const Received kRemoteFailure{"VelbriskCallBackFailure", "VelbriskGetRemoteConfigFailure"};

// Resolves links and dot segments, as the expected paths must match what the service answers even
// when the temp folder is itself reached through a link. fs::canonical throws when the file does
// not exist, so it is used only on files the test has made.
std::string Canonical(const fs::path& p) {
    return fs::canonical(p).string();
}

// Joins a scratch content folder, a headless host and a recorder that stands where the game's
// receiving object would. A test prepares files, calls Start to register the service and get its
// handle, then uses Ask for requests answered by message or Cover for those answered by return
// value.
class ContentServiceTest : public testing::Test {
protected:
    ContentServiceTest() {
        folder.FillDefault();
        // The object's name must equal the receiver name passed in Start, since the service is
        // told only that name and not the object.
        recorder = host.GetScene().CreateGameObject("Receiver")->AddComponent<AnswerRecorder>();
        engine::SetLogThreshold(engine::LogLevel::Error);  // refusals are expected here
    }
    // Puts back the threshold read before the constructor changed it, so that later tests in the
    // process log as before.
    ~ContentServiceTest() override { engine::SetLogThreshold(m_LogThreshold); }

    // An empty argument selects the scratch folder. The ASSERT lines leave only this function when
    // they fail; the calling test runs on with whatever was set so far.
    void Start(std::string contentDir = {}) {
        if (contentDir.empty()) contentDir = folder.Root().string();
        service = ContentService::Register(host.GetBridge(), host.GetMessages(), {contentDir, "Receiver"});
        ASSERT_NE(service, nullptr);
        handle = host.GetBridge().CallStatic(ContentService::kClassName, "instance").AsHandle();
        ASSERT_TRUE(handle);
    }

    // Makes one request and returns what reached the receiver by the end of the next
    // frame; nothing may arrive before that frame.
    std::vector<Received> Ask(const std::string& method, const engine::NativeBridge::Args& args = {}) {
        // Earlier answers are dropped so the returned list belongs to this request alone, and
        // comparing it whole also catches extra or repeated answers.
        recorder->received.clear();
        EXPECT_TRUE(host.GetBridge().Call(handle, method, args).ok) << method;
        EXPECT_TRUE(recorder->received.empty()) << method << " answered before the next frame";
        // Running three frames lets a second, later answer show up in the list as well, and gives
        // a request that stays unanswered time to prove it.
        host.RunFrames(3);
        return recorder->received;
    }

    // Covers are answered directly by the call, without a message or a frame in between. A result
    // that is not text becomes a marker string, so it cannot pass for the empty answer that means
    // "no cover".
    std::string Cover(const NativeValue& id) {
        engine::NativeResult r = host.GetBridge().Call(handle, kCover, {id});
        EXPECT_TRUE(r.ok);
        return r.AsString() != nullptr ? *r.AsString() : std::string("(not a text)");
    }

    // Member initialisers run before the constructor body, so this holds the threshold from before
    // it was raised to Error.
    const engine::LogLevel m_LogThreshold = engine::GetLogThreshold();
    // Declared before the host and the service and therefore destroyed after both, which keeps the
    // files in place as long as anything could read them.
    ContentFolder folder;
    engine::HeadlessHost host;
    // A plain pointer to a component on an object in the host's scene; it is good only while the
    // host lives.
    AnswerRecorder* recorder = nullptr;
    std::shared_ptr<ContentService> service;
    engine::NativeHandle handle;
};

using Answers = std::vector<Received>;

TEST_F(ContentServiceTest, AnswersListChartsAndAudioPathsInTheNextFrame) {
    Start();
    EXPECT_EQ(host.GetBridge().CallStatic(ContentService::kClassName, "instance").AsHandle(), handle)
        << "\"instance\" hands out one object";

    EXPECT_EQ(Ask(kList), (Answers{{"VelbriskOnMusicListData", std::string(contenttest::kSongsJson)}}));
    // A song id is accepted as text and as an integer: "2" here and 1 in the next request both
    // reach their chart.
    EXPECT_EQ(Ask(kChart, {"2"}),
              (Answers{{"VelbriskOnMusicConfigData", std::string(contenttest::kChart2)}}));
    EXPECT_EQ(Ask(kChart, {1}), (Answers{{"VelbriskOnMusicConfigData", std::string(contenttest::kChart1)}}));
    EXPECT_EQ(Ask(kPath, {"1"}),
              (Answers{{"VelbriskOnMusicPathData", Canonical(folder.Root() / "audio/1.ogg")}}));
    EXPECT_EQ(Ask(kRetryPath, {"2"}),
              (Answers{{"VelbriskOnMusicPathData", Canonical(folder.Root() / "audio/2.ogg")}}));

    // Several requests in one frame are answered together, in order.
    recorder->received.clear();
    host.GetBridge().Call(handle, kChart, {"1"});
    // Song 3 has no audio file. Placed between two charts that exist, its failure has to keep the
    // middle place and must not hold up the request after it.
    host.GetBridge().Call(handle, kPath, {"3"});
    host.GetBridge().Call(handle, kChart, {"2"});
    host.RunFrame();
    ASSERT_EQ(recorder->received.size(), 3u);
    EXPECT_EQ(recorder->received[0].argument, contenttest::kChart1);
    EXPECT_EQ(recorder->received[1], kPathFailure);
    EXPECT_EQ(recorder->received[2].argument, contenttest::kChart2);
}

TEST_F(ContentServiceTest, PathsAreCanonicalHoweverTheFolderIsNamed) {
    folder.Write("store/7.ogg", "OggS-seven");
    // A relative link target counts from the link's own folder, so audio/../store/7.ogg is meant.
    // The answer is expected to name the file in store and not the link.
    folder.Link("audio/7.ogg", "../store/7.ogg");  // a link that stays inside is fine
    folder.Write("covers/cover-7.png", "png");
    // The folder is named with ".." and "." in it, yet the answers must equal the plain resolved
    // paths. A check that compared this raw text with resolved file paths would refuse every file.
    Start((folder.Root() / ".." / "content" / ".").string());

    const Answers seven = Ask(kPath, {"7"});
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0].method, "VelbriskOnMusicPathData");
    EXPECT_EQ(seven[0].argument, Canonical(folder.Root() / "store/7.ogg"));
    EXPECT_EQ(Ask(kPath, {"1"})[0].argument, Canonical(folder.Root() / "audio/1.ogg"));

    EXPECT_EQ(Cover("11"), Canonical(folder.Root() / "covers/11.png"));
    EXPECT_EQ(Cover(11), Canonical(folder.Root() / "covers/11.png"));
    // Cover ids may be names as well as numbers, unlike song ids, which have to be plain decimal.
    EXPECT_EQ(Cover("cover-7"), Canonical(folder.Root() / "covers/cover-7.png"));
    EXPECT_EQ(Cover("12"), "") << "a song without its picture keeps the default one";
}

TEST_F(ContentServiceTest, MissingOrBrokenFilesAnswerTheFailureOfTheirKind) {
    Start();
    // The preparation is kept as a function so that it runs right before its own request. The
    // cases share one folder and their changes add up, which is why the three that spoil or remove
    // songs.json come last.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string method;
        engine::NativeBridge::Args args;
        Received expected;
    };
    // The cap's number of spaces between two brackets gives a file two bytes past the cap. It is
    // still a valid, empty JSON array, so its size is the only ground for refusing it.
    const std::string tooLarge = "[" + std::string(ContentService::kMaxListBytes, ' ') + "]";
    const Case cases[] = {
        {"missing chart", [] {}, kChart, {"3"}, kTableFailure},
        {"chart cut short",
         [&] { folder.Write("charts/4.json", R"([{"ID":1,)"); },
         kChart,
         {"4"},
         kTableFailure},
        {"chart not an array", [&] { folder.Write("charts/5.json", "{}"); }, kChart, {"5"}, kTableFailure},
        {"chart past the size cap",
         [&] { folder.Write("charts/6.json", tooLarge); },
         kChart,
         {"6"},
         kTableFailure},
        {"chart is a folder",
         [&] { fs::create_directories(folder.Root() / "charts/7.json"); },
         kChart,
         {"7"},
         kTableFailure},
        {"missing audio", [] {}, kPath, {"3"}, kPathFailure},
        {"audio is a folder",
         [&] { fs::create_directories(folder.Root() / "audio/8.ogg"); },
         kPath,
         {"8"},
         kPathFailure},
        {"missing audio, retried", [] {}, kRetryPath, {"3"}, kPathFailure},
        {"missing remote configuration", [] {}, kRemote, {}, kRemoteFailure},
        {"broken remote configuration",
         [&] { folder.Write("remote_config.json", "{"); },
         kRemote,
         {},
         kRemoteFailure},
        {"song list not JSON", [&] { folder.Write("songs.json", "songs"); }, kList, {}, kListFailure},
        {"song list an object", [&] { folder.Write("songs.json", R"({"id":1})"); }, kList, {}, kListFailure},
        {"song list missing", [&] { fs::remove(folder.Root() / "songs.json"); }, kList, {}, kListFailure},
    };
    // Files change after Start, so the service has to look at them when asked. Comparing with a
    // list of one means exactly one failure, of the right kind, and nothing after it.
    for (const Case& c : cases) {
        c.setUp();
        EXPECT_EQ(Ask(c.method, c.args), Answers{c.expected}) << c.what;
    }
}

TEST_F(ContentServiceTest, IdsThatCouldNameAnotherFileAreRefused) {
    // What a traversal would reach if it were followed.
    ContentFolder::WriteAt(folder.Outside() / "secret.json", "[]");
    // One readable file of each type lies outside. If a "../../outside/secret" id were followed it
    // would yield an answer, so the failure cannot be explained by a missing file.
    ContentFolder::WriteAt(folder.Outside() / "secret.ogg", "OggS");
    ContentFolder::WriteAt(folder.Outside() / "secret.png", "png");
    // Files named by a song id written another way than plain decimal.
    folder.Write("charts/01.json", contenttest::kChart1);
    // With 01.json and 01.ogg in place, the id "01" can fail only because of how it is written.
    folder.Write("audio/01.ogg", "OggS");
    Start();

    // The texts cover path parts, signs, a leading zero, spaces and an embedded NUL, at which a C
    // string would end and leave the valid id "1". 2147483648 is one more than a signed 32-bit
    // integer holds, and 1LL << 40 passes that limit as a number. The last entries have the wrong
    // type, even though true and 1.0 could convert to 1.
    const NativeValue badSongIds[] = {"../../outside/secret",
                                      "../songs",
                                      "1/../2",
                                      "/etc/passwd",
                                      "-1",
                                      "+1",
                                      "01",
                                      "1.0",
                                      " 1",
                                      "1 ",
                                      "",
                                      std::string("1\0", 2),
                                      "2147483648",
                                      "99999999999999999999",
                                      -5,
                                      1LL << 40,
                                      true,
                                      1.0,
                                      NativeValue{}};
    for (const NativeValue& id : badSongIds) {
        // The index printed on failure is the type alternative held by the value, which tells a
        // text id from a numeric or empty one.
        EXPECT_EQ(Ask(kChart, {id}), Answers{kTableFailure}) << "chart id alternative " << id.index();
        EXPECT_EQ(Ask(kPath, {id}), Answers{kPathFailure}) << "audio id alternative " << id.index();
        EXPECT_EQ(Ask(kRetryPath, {id}), Answers{kPathFailure})
            << "retried audio id alternative " << id.index();
    }
    // An empty argument list gets the ordinary failure message; Ask also checks that the call
    // itself counts as made.
    EXPECT_EQ(Ask(kChart), Answers{kTableFailure}) << "no id at all";

    // Cover ids may be names, so the list probes what a name could smuggle in: separators, dot
    // names, a hidden file, an overlong name and a NUL behind the existing cover "11".
    const NativeValue badCoverIds[] = {"../../outside/secret",
                                       "../songs",
                                       ".",
                                       "..",
                                       "a/b",
                                       "/etc/passwd",
                                       ".hidden",
                                       "",
                                       std::string("11\0", 3),
                                       std::string(200, 'a'),
                                       -1,
                                       NativeValue{}};
    for (const NativeValue& id : badCoverIds)
        EXPECT_EQ(Cover(id), "") << "cover id alternative " << id.index();
}

TEST_F(ContentServiceTest, LinksLeadingOutsideTheFolderAreRefused) {
    ContentFolder::WriteAt(folder.Outside() / "9.json", contenttest::kChart1);
    ContentFolder::WriteAt(folder.Outside() / "9.ogg", "OggS");
    ContentFolder::WriteAt(folder.Outside() / "9.png", "png");
    ContentFolder::WriteAt(folder.Outside() / "res/barrier.json", "[]");
    // The ids used here are well formed and the links carry the expected names, so only looking at
    // where a link ends can refuse them. Absolute and relative targets are both tried.
    folder.Link("charts/9.json", folder.Outside() / "9.json");
    folder.Link("audio/9.ogg", "../../outside/9.ogg");
    folder.Link("covers/9.png", folder.Outside() / "9.png");
    // Here the folder itself is the link: resources/barrier.json looks ordinary, and only its
    // parent leads outside.
    folder.Link("resources", folder.Outside() / "res");
    // This target would lie inside the folder but does not exist, so there is nothing to resolve
    // and the answer is the usual audio failure.
    folder.Link("audio/10.ogg", folder.Root() / "audio/nowhere.ogg");  // dangling
    Start();

    EXPECT_EQ(Ask(kChart, {"9"}), Answers{kTableFailure});
    EXPECT_EQ(Ask(kPath, {"9"}), Answers{kPathFailure});
    EXPECT_EQ(Ask(kPath, {"10"}), Answers{kPathFailure});
    EXPECT_EQ(Cover("9"), "");
    // A resource that is refused sends no message at all, unlike charts and audio, so the expected
    // list is empty.
    EXPECT_EQ(Ask(kResource, {"barrier"}), Answers{});
}

TEST_F(ContentServiceTest, ResourcesAnswerByKindAndAMissingOneStaysUnanswered) {
    folder.Write("resources/barrier.json", R"({"barrier":1})");
    folder.Write("resources/store_list.json", "[1,2]");
    folder.Write("resources/game_config.json", R"({"speed":3})");
    folder.Write("resources/prop.json", "{broken");
    folder.Write("remote_config.json", R"({"ads":false})");
    Start();

    // Each kind has its own answering method, and the names do not follow from the kind:
    // "store_list" comes back as VelbriskOnShopListData.
    EXPECT_EQ(Ask(kResource, {"barrier"}), (Answers{{"VelbriskOnBarrierData", R"({"barrier":1})"}}));
    EXPECT_EQ(Ask(kResource, {"store_list"}), (Answers{{"VelbriskOnShopListData", "[1,2]"}}));
    EXPECT_EQ(Ask(kResource, {"game_config"}),
              (Answers{{"VelbriskOnGameConfigDataCallback", R"({"speed":3})"}}));
    EXPECT_EQ(Ask(kRemote), (Answers{{"VelbriskOnRemoteConfigData", R"({"ads":false})"}}));

    // The silent cases differ in cause: no file for road and weather, broken JSON for prop, a path
    // to the existing song list, and two values that are not text.
    for (const NativeValue& kind : {NativeValue("road"), NativeValue("prop"), NativeValue("weather"),
                                    NativeValue("../songs"), NativeValue(3), NativeValue{}})
        EXPECT_EQ(Ask(kResource, {kind}), Answers{}) << "kind alternative " << kind.index();
    // An empty queue shows that the silence above is final and not an answer still on its way.
    EXPECT_EQ(host.GetMessages().GetPendingCount(), 0u);
}

TEST_F(ContentServiceTest, SongListCanBeMadeToFailAGivenNumberOfTimes) {
    Start();
    // The count is used up by list requests one at a time: two fail, and the two after them
    // succeed from the unchanged file.
    service->FailNextMusicListRequests(2);
    EXPECT_EQ(Ask(kList), Answers{kListFailure});
    EXPECT_EQ(Ask(kList), Answers{kListFailure});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Ask(kList), (Answers{{"VelbriskOnMusicListData", std::string(contenttest::kSongsJson)}}));
    // Charts are not affected.
    service->FailNextMusicListRequests(1);
    // The chart is asked for while one list failure is still outstanding. Using at(0) makes a
    // missing answer throw instead of reading past an empty vector.
    EXPECT_EQ(Ask(kChart, {"1"}).at(0).method, "VelbriskOnMusicConfigData");
}

TEST_F(ContentServiceTest, AMissingContentFolderFailsEveryRequest) {
    // Registration itself succeeds without the folder, as Start asserts; the absence shows only in
    // the answers to each request.
    Start((folder.Root() / "no-such-folder").string());
    EXPECT_EQ(Ask(kList), Answers{kListFailure});
    EXPECT_EQ(Ask(kChart, {"1"}), Answers{kTableFailure});
    EXPECT_EQ(Ask(kPath, {"1"}), Answers{kPathFailure});
    EXPECT_EQ(Cover("11"), "");
}

TEST_F(ContentServiceTest, TheClassIsRegisteredOnceAndKnowsOnlyItsMethods) {
    Start();
    // A second registration on the same bridge returns null and leaves the first object usable, as
    // the call through the old handle on the next line shows.
    EXPECT_EQ(ContentService::Register(host.GetBridge(), host.GetMessages(), {folder.Root().string()}),
              nullptr);
    // noSuchMethod sets an unknown name apart from a known method whose call failed.
    EXPECT_TRUE(host.GetBridge().Call(handle, "VelbriskNoSuchMethod").noSuchMethod);
    EXPECT_FALSE(host.GetBridge().CallStatic(ContentService::kClassName, "getInstance").ok);
}

}  // namespace
