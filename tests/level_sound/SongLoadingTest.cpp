// Song loading: the four steps of a level's load against the built-in content, the
// switch to another song when the audio path or the chart fails, the retry of a path that
// names another file, chart retries, and cover pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicListDataMgr.h"
#include "content/NetworkManager.h"
#include "content/VelbriskMusicManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/bridge/MessageQueue.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/EventManager.h"
#include "game/flow/GameDataMgr.h"
#include "level_sound/SoundFixture.h"
#include "sdk/ContentService.h"
#include "support/PngBytes.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
// Serves both as the content the services read and as the source of expected values. It is built
// from kShare, an inline variable in the fixture header, so that header must stay included above
// for kShare to be initialized first.
const fs::path kContent = fs::path(soundtest::kShare) / "content";

// A file that cannot be opened gives an empty string rather than an error. For a chart, the JSON
// parser in ChartRows then throws on the empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the top-level elements of the song's chart file, so the expected score size follows the
// content instead of being written into the tests.
size_t ChartRows(int id) {
    return nlohmann::json::parse(ReadFile(kContent / "charts" / (std::to_string(id) + ".json"))).size();
}

// Progress reports, finishes and hidden back buttons of one load.
struct LoadLog {
    std::vector<float> progress;
    int finishes = 0;
    int backHidden = 0;
    int playMusicChanged = 0;
    void OnProgress(float p) { progress.push_back(p); }
    void OnFinish() { ++finishes; }
    void OnHideBack() { ++backHidden; }
    void OnPlayMusic() { ++playMusicChanged; }
    // The handlers are bound to this object's address, so a log must stay where it was
    // constructed. Two logs alive at once both receive the events of a later load.
    LoadLog() {
        EventManager::OnLoadProgressNotify.AddEventHandler(Action<float>::Bind(this, &LoadLog::OnProgress));
        EventManager::OnLoadingFinishNotify.AddEventHandler(Action<>::Bind(this, &LoadLog::OnFinish));
        EventManager::OnHideBackBtnNotify.AddEventHandler(Action<>::Bind(this, &LoadLog::OnHideBack));
        EventManager::OnPlayMusicAudio.AddEventHandler(Action<>::Bind(this, &LoadLog::OnPlayMusic));
    }
    // Removal passes newly bound actions, so object and method must match the constructor's four
    // registrations. A handler left behind would be called on a destroyed log.
    ~LoadLog() {
        EventManager::OnLoadProgressNotify.RemoveEventHandler(
            Action<float>::Bind(this, &LoadLog::OnProgress));
        EventManager::OnLoadingFinishNotify.RemoveEventHandler(Action<>::Bind(this, &LoadLog::OnFinish));
        EventManager::OnHideBackBtnNotify.RemoveEventHandler(Action<>::Bind(this, &LoadLog::OnHideBack));
        EventManager::OnPlayMusicAudio.RemoveEventHandler(Action<>::Bind(this, &LoadLog::OnPlayMusic));
    }
};

// A content service whose answers a test chooses: charts from the built-in content
// (after a number of failures), audio paths from a function of the song id.
class ScriptedContent : public engine::NativeObject, public engine::NativeClass {
public:
    explicit ScriptedContent(engine::MessageQueue& messages) : m_Messages(messages) {}

    // Answers both the first path request and the retries. An empty string stands for a failed
    // request and is posted as the path failure message.
    std::function<std::string(int id)> pathFor = [](int id) {
        return (kContent / "audio" / (std::to_string(id) + ".ogg")).string();
    };
    // Used up by one for each failing chart request, whichever song asks. Songs in chartsMissing
    // are checked first and leave it unchanged.
    int chartFailures = 0;
    std::set<int> chartsMissing;       // songs whose chart request always fails
    std::map<std::string, int> calls;  // by method

    // Whatever static method is called, the answer is this object wrapped for the bridge, so that
    // later instance calls arrive in Call. The wrapping needs a shared pointer to itself, which
    // exists only when the object was made through Register.
    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        return engine::NativeResult::Ok(call.bridge.Wrap(m_Self.lock(), std::string(call.className)));
    }
    // Charts and paths are not returned to the caller but posted to the message queue, so a test
    // can act between a request and its answer. A cover request is answered at once with an empty
    // string.
    engine::NativeResult Call(const engine::NativeCall& call) override {
        const std::string method(call.method);
        ++calls[method];
        // Read before the method is told apart, so every method called here must carry the song id
        // as decimal text in its first argument; stoi throws on anything else.
        const int id = std::stoi(*call.StringArg(0));
        if (method == "VelbriskLoadAndPostMusicConfig") {
            if (chartsMissing.count(id) != 0) {
                Post("VelbriskCallBackFailure", "VelbriskGetTableFailure");
            } else if (chartFailures > 0) {
                --chartFailures;
                Post("VelbriskCallBackFailure", "VelbriskGetTableFailure");
            } else {
                Post("VelbriskOnMusicConfigData",
                     ReadFile(kContent / "charts" / (std::to_string(id) + ".json")));
            }
        } else if (method == "VelbriskLoadAndPostMusicPath" ||
                   method == "VelbriskRetryLoadAndPostMusicPath") {
            // First requests and retries share one function; they are told apart just by the
            // counts in calls. A test that wants a retry answered differently has to keep its own
            // state in pathFor.
            const std::string path = pathFor(id);
            if (path.empty())
                Post("VelbriskCallBackFailure", "VelbriskGetMusicPathFailure");
            else
                Post("VelbriskOnMusicPathData", path);
        } else if (method == "VelbriskLoadAndPostMusicCover") {
            return engine::NativeResult::Ok(std::string());
        }
        return engine::NativeResult::Ok();
    }
    // The bridge takes sole ownership of a registered class, while the test needs to keep changing
    // the answers. A small forwarding class is therefore handed to the bridge, and it shares the
    // content object with the caller.
    static std::shared_ptr<ScriptedContent> Register(engine::NativeBridge& bridge,
                                                     engine::MessageQueue& messages) {
        auto content = std::make_shared<ScriptedContent>(messages);
        // Held as a weak pointer, since a shared one would make the object keep itself alive for
        // good.
        content->m_Self = content;
        struct Forward : engine::NativeClass {
            std::shared_ptr<ScriptedContent> c;
            engine::NativeResult CallStatic(const engine::NativeCall& call) override {
                return c->CallStatic(call);
            }
        };
        auto forward = std::make_unique<Forward>();
        forward->c = content;
        bridge.RegisterClass(std::string(VelbriskMusicManager::kNativeClassName), std::move(forward));
        return content;
    }

private:
    // Messages are addressed by object name, the one VelbriskMusicManager declares, and by the
    // name of the method to be called there.
    void Post(const std::string& method, std::string text) {
        m_Messages.Post(std::string(VelbriskMusicManager::kObjectName), method, std::move(text));
    }
    engine::MessageQueue& m_Messages;
    std::weak_ptr<ScriptedContent> m_Self;
};

class SongLoadingTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The song list comes after the base set-up, which resets the data managers. The list also
        // decides which songs a failed load can fall back on.
        MusicListDataMgr::Instance()->OnInit(ReadFile(kContent / "songs.json"));
    }
    void TearDown() override {
        // The base destroys the host before the folder is removed, so the files are deleted after
        // the scene that streams from them is gone.
        SoundFixture::TearDown();
        if (!tempContent.empty()) fs::remove_all(tempContent);
    }
    // The built-in content service over a folder (the built-in one unless given).
    void UseContentService(const fs::path& folder = kContent) {
        sdk::ContentService::Register(host->GetBridge(), host->GetMessages(), {folder.string()});
        Start();
    }
    std::shared_ptr<ScriptedContent> UseScriptedContent() {
        auto content = ScriptedContent::Register(host->GetBridge(), host->GetMessages());
        Start();
        return content;
    }
    // Called after a content service has been registered. It creates the music manager in the
    // scene, the object the services' posted answers are addressed to, and then fetches the two
    // managers the tests use.
    void Start() {
        VelbriskMusicManager::Create(host->GetScene());
        net = NetworkManager::Instance();
        music = MusicAudioMgr::Instance();
    }
    // The built-in content copied, without the audio file of the song.
    fs::path ContentWithoutAudio(int id) {
        // Process id and test name together keep tests that run at the same time in separate
        // folders.
        tempContent =
            fs::temp_directory_path() / ("quorrand-songload-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run under the same name would make the copy below fail,
        // since copying without an overwrite option reports existing files as errors.
        fs::remove_all(tempContent);
        fs::copy(kContent, tempContent, fs::copy_options::recursive);
        fs::remove(tempContent / "audio" / (std::to_string(id) + ".ogg"));
        return tempContent;
    }
    // Sets the player's song and the current song data first, as the load expects, then runs up to
    // 600 frames (10 s) until the log has a finish. The log must be a fresh one: with a finish
    // already counted, the wait would end at once. False means the load never finished.
    bool LoadSong(int id, LoadLog& log) {
        PlayerDataMgr::Instance()->OnChangePlayMusicId(id);
        GameDataMgr::Instance()->OnChangeCurPlayMusicData(id);
        net->OnLoadMusic(id);
        return host->RunUntil([&] { return log.finishes > 0; }, 600);
    }

    NetworkManager* net = nullptr;
    MusicAudioMgr* music = nullptr;
    fs::path tempContent;
};

TEST_F(SongLoadingTest, ALevelLoadFetchesChartAndAudioHidesTheBackButtonAndBuildsTheLevel) {
    UseContentService();
    LoadLog log;
    soundtest::StdoutCapture out;
    // Song 2 is chosen because a failed load falls back to song 1, so an id that is still 2 at the
    // end shows that no switch took place.
    ASSERT_TRUE(LoadSong(2, log));
    const std::string text = out.Take();

    ASSERT_TRUE(GameDataMgr::Instance()->CurPlayMusicScore().has_value());
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicScore()->size(), ChartRows(2));
    std::shared_ptr<engine::AudioClip> clip = music->GetAudioClip("2", false);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_GT(clip->GetLength(), 10.0f);
    // One report at the start and one after each of the four steps. The quarters are exact in
    // binary, so comparing floats for equality works here.
    EXPECT_EQ(log.progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(log.finishes, 1);
    EXPECT_EQ(log.backHidden, 1);
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 2);
    // The level build ran: the effect sounds are ready for the run.
    EXPECT_TRUE(EffectsAudioMgr::Instance()->ContainsClip("Audio/16"));
    for (const char* line :
         {"===加载歌曲===2===配表", "===加载歌曲===2===音频", "开始加载音频：2", "===加载游戏用资源==="})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(SongLoadingTest, ASongAlreadyCachedCompletesTheAudioStepInTheSameFrame) {
    UseContentService();
    LoadLog first;
    ASSERT_TRUE(LoadSong(3, first));
    LoadLog second;
    // Started directly, without LoadSong, so that the reports can be looked at before any frame
    // has run.
    net->OnLoadMusic(3);
    EXPECT_EQ(second.progress.size(), 1u) << "the chart is asked for again";
    // Stops at the end of the first frame with a second report, which is the frame the chart
    // arrives in. The count of five below therefore covers what happened within that single frame.
    ASSERT_TRUE(host->RunUntil([&] { return second.progress.size() >= 2; }, 120));
    // The frame the chart arrives in also takes the audio from the cache and runs the
    // last two steps.
    EXPECT_EQ(second.progress.size(), 5u);
    EXPECT_EQ(second.finishes, 1);
}

TEST_F(SongLoadingTest, AFailedAudioPathSwitchesTheLevelToTheFirstSong) {
    // Song 2 stays in the song list and keeps its chart, so its load gets past the chart step and
    // fails at the audio.
    UseContentService(ContentWithoutAudio(2));
    LoadLog log;
    soundtest::StdoutCapture out;
    ASSERT_TRUE(LoadSong(2, log));
    const std::string text = out.Take();
    EXPECT_NE(text.find("===音频加载失败===更换关卡===1==="), std::string::npos);
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 1);
    EXPECT_GE(log.playMusicChanged, 2) << "the test's own change, then the switch";
    ASSERT_TRUE(GameDataMgr::Instance()->CurPlayMusicData().has_value());
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicData()->id, 1);
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicScore()->size(), ChartRows(1));
    EXPECT_NE(music->GetAudioClip("1", false), nullptr);
    // The failed song must leave no entry in the cache under its own name.
    EXPECT_EQ(music->GetAudioClip("2", false), nullptr);
    // The switch restarts the loading of a song, yet the back button is hidden once for the whole
    // load.
    EXPECT_EQ(log.backHidden, 1);
}

TEST_F(SongLoadingTest, APathNamingAnotherFileIsAskedForAgain) {
    auto content = UseScriptedContent();
    int answers = 0;
    // The counter is raised after its value is used: the first call sees 0 and names file 1, the
    // second sees 1 and names file 2. It is shared by first requests and retries.
    content->pathFor = [&answers](int id) {
        // The first answer names song 1's file; the retry names the right one.
        return (kContent / "audio" / (std::to_string(answers++ == 0 ? 1 : id) + ".ogg")).string();
    };
    LoadLog log;
    soundtest::StdoutCapture out;
    ASSERT_TRUE(LoadSong(2, log));
    EXPECT_NE(out.Take().find("请检查逻辑，是否有问题。请求的id和获得的路径名称不相符，重新请求。路径为："),
              std::string::npos);
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicPath"], 1);
    EXPECT_EQ(content->calls["VelbriskRetryLoadAndPostMusicPath"], 1);
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 2);
    ASSERT_NE(music->GetAudioClip("2", false), nullptr);
    // The clip's name is checked as well as its key, since a clip made from the wrong file could
    // still be stored under "2".
    EXPECT_EQ(music->GetAudioClip("2", false)->GetName(), "2");
}

TEST_F(SongLoadingTest, APathThatKeepsNamingAnotherFileEndsInTheFirstSong) {
    auto content = UseScriptedContent();
    content->pathFor = [](int id) {
        const int file = id == 2 ? 3 : id;  // song 2 always gets song 3's file
        return (kContent / "audio" / (std::to_string(file) + ".ogg")).string();
    };
    LoadLog log;
    ASSERT_TRUE(LoadSong(2, log));
    // The first request is counted separately, so song 2 is asked for once plus this many retries
    // before it is given up.
    EXPECT_EQ(content->calls["VelbriskRetryLoadAndPostMusicPath"], NetworkManager::kMusicPathRetries);
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicPath"], 2) << "song 2, then the first song";
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 1);
    EXPECT_NE(music->GetAudioClip("1", false), nullptr);
    EXPECT_EQ(music->GetAudioClip("3", false), nullptr) << "the wrong file was never loaded";
}

TEST_F(SongLoadingTest, AChartThatFailsTwiceThenArrivesCompletesTheChartStep) {
    auto content = UseScriptedContent();
    // Requests one and two use up the failures and the third is answered, which gives the three
    // calls checked below. Two failures must stay within the allowed retries.
    content->chartFailures = 2;
    LoadLog log;
    ASSERT_TRUE(LoadSong(3, log));
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicConfig"], 3);
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicScore()->size(), ChartRows(3));
}

TEST_F(SongLoadingTest, AChartThatNeverArrivesGivesWayToTheFirstSong) {
    auto content = UseScriptedContent();
    // Just song 3 fails, however often it is asked for, so the fallback to song 1 succeeds at its
    // first request.
    content->chartsMissing = {3};
    LoadLog log;
    ASSERT_TRUE(LoadSong(3, log));
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicConfig"], 1 + NetworkManager::kMusicConfigRetries + 1)
        << "song 3 and its retries, then song 1";
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 1);
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicData()->id, 1);
    EXPECT_EQ(GameDataMgr::Instance()->CurPlayMusicScore()->size(), ChartRows(1));
    EXPECT_NE(music->GetAudioClip("1", false), nullptr);
    // An error is kept only when the whole load fails; a fallback that worked leaves none.
    EXPECT_EQ(net->SongLoadError(), "");
}

TEST_F(SongLoadingTest, WhenNoChartArrivesEverySongIsTriedOnceAndTheLoadFailsWithEachReason) {
    auto content = UseScriptedContent();
    // Must be more than all the requests of this load together, three songs times one request plus
    // retries; otherwise a later song would succeed.
    content->chartFailures = 100;
    std::string told;
    net->onSongLoadFailed = [&told](const std::string& reason) { told = reason; };
    LoadLog log;
    // The load never finishes, so this runs the full 600 frames, which leaves time for all retries
    // of all three songs.
    EXPECT_FALSE(LoadSong(3, log));
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicConfig"],
              3 * (1 + NetworkManager::kMusicConfigRetries));
    // No song completes its chart step, and switching to the next song does not report zero again.
    EXPECT_EQ(log.progress, (std::vector<float>{0.0f}));
    EXPECT_EQ(
        net->SongLoadError(),
        "no song of the song list could be loaded: song 3: its chart is missing or unreadable; song 1: its "
        "chart is missing or unreadable; song 2: its chart is missing or unreadable");
    EXPECT_EQ(told, net->SongLoadError());
    EXPECT_EQ(net->GiveUpReason(), "song loading failed: " + net->SongLoadError());
    net->OnStopLoading();
    EXPECT_FALSE(net->IsRunning());

    // A song chosen again is tried again (its files may be back), and its success clears
    // the failure.
    content->chartFailures = 0;
    LoadLog again;
    ASSERT_TRUE(LoadSong(2, again));
    EXPECT_EQ(net->SongLoadError(), "");
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 2);
}

TEST_F(SongLoadingTest, AStoppedLoadDoesNotFallBackOnAChartFailureAnsweredLater) {
    auto content = UseScriptedContent();
    content->chartsMissing = {3};
    LoadLog log;
    PlayerDataMgr::Instance()->OnChangePlayMusicId(3);
    net->OnLoadMusic(3);
    // Stopped before any frame has run, so the failure is already posted but has not been
    // delivered yet.
    net->OnStopLoading();
    host->RunFrames(10);
    // A single request shows that the late failure started no retry either, not just that no other
    // song was chosen.
    EXPECT_EQ(content->calls["VelbriskLoadAndPostMusicConfig"], 1);
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), 3);
    EXPECT_EQ(net->SongLoadError(), "");
}

TEST_F(SongLoadingTest, AStoppedLoadIgnoresAnAudioPathAnsweredLater) {
    UseContentService();
    std::shared_ptr<engine::AudioClip> got;
    net->GetMusicAudio(
        2, true, [&](std::shared_ptr<engine::AudioClip> clip) { got = std::move(clip); }, nullptr);
    // The path was requested above and its answer has not been delivered, because no frame has run
    // in between.
    net->OnStopLoading();
    host->RunFrames(5);
    EXPECT_EQ(got, nullptr);
    // A fresh request after the stop is answered.
    net->GetMusicAudio(
        2, true, [&](std::shared_ptr<engine::AudioClip> clip) { got = std::move(clip); }, nullptr);
    host->RunFrames(5);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetName(), "2");
}

TEST_F(SongLoadingTest, CoverPictures) {
    UseContentService();
    struct Case {
        int id;
        // Keeps two kinds of nothing apart: ids of zero or below get no callback at all, while a
        // valid id without a cover gets one with a null picture.
        bool calledBack;
        bool picture;
    };
    // The built-in content has covers 1 to 3; 9 has none.
    for (const Case& c :
         {Case{0, false, false}, Case{-4, false, false}, Case{9, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.id);
        int calls = 0;
        std::shared_ptr<const engine::Sprite> sprite;
        net->LoadMusicIcon(c.id, [&](std::shared_ptr<const engine::Sprite> s) {
            ++calls;
            sprite = std::move(s);
        });
        host->RunFrames(3);
        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
        EXPECT_EQ(sprite != nullptr, c.picture);
        if (sprite) {
            EXPECT_EQ(sprite->name, std::to_string(c.id));
            ASSERT_NE(sprite->texture, nullptr);
            EXPECT_EQ(sprite->width, sprite->texture->width);
            EXPECT_EQ(sprite->height, sprite->texture->height);
            EXPECT_GT(sprite->width, 0);
            EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
            // A pivot of 0.5 in both directions is the middle of the picture.
            EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
        }
    }
}

TEST_F(SongLoadingTest, ABrokenOrOversizedCoverIsLoggedAndNotHandedOver) {
    struct Case {
        int id;
        std::string bytes;
        // The fragments begin with the quote that closes the logged address, so they match just
        // where the error text follows the address directly.
        const char* error;
    };
    // 196 KB on disk, 256 MB as pixels.
    const std::vector<Case> cases = {{2, "not a picture", "\",Error:not a PNG picture"},
                                     {3, testing_support::ZeroRgbPng(8192, 8192),
                                      "\",Error:picture size 8192x8192 outside"}};
    // Used for its writable copy of the content; the missing audio file plays no part, as no song
    // is loaded. The covers are written before the service is registered on the folder.
    fs::path folder = ContentWithoutAudio(1);
    for (const Case& c : cases)
        std::ofstream(folder / "covers" / (std::to_string(c.id) + ".png"), std::ios::binary) << c.bytes;
    UseContentService(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int calls = 0;
        soundtest::StdoutCapture out;
        net->LoadMusicIcon(c.id, [&](std::shared_ptr<const engine::Sprite>) { ++calls; });
        host->RunFrames(3);
        const std::string text = out.Take();
        // Unlike a missing cover, one that cannot be decoded brings no callback, not even with a
        // null picture.
        EXPECT_EQ(calls, 0);
        EXPECT_NE(text.find("_url:\"file://"), std::string::npos);
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
        // A failure must not take a place in the cache.
        EXPECT_EQ(net->Covers().Count(), 0u);
    }
}

// Asks for the cover of id and runs frames until it is answered.
std::shared_ptr<const engine::Sprite> LoadCover(NetworkManager& net, engine::HeadlessHost& host, int id) {
    // Null is returned both when no callback came within the three frames and when the callback
    // brought no picture.
    std::shared_ptr<const engine::Sprite> got;
    net.LoadMusicIcon(id, [&](std::shared_ptr<const engine::Sprite> s) { got = std::move(s); });
    host.RunFrames(3);
    return got;
}

TEST_F(SongLoadingTest, ALargeCoverIsScaledDownToTheSizeItIsShown) {
    fs::path folder = ContentWithoutAudio(1);
    // Opaque, left half black and right half white.
    std::vector<uint8_t> rgba;
    // The picture is tall, not square, so the test also shows that the proportions are kept.
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint8_t v = x < 512 ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    { std::ofstream(folder / "covers" / "2.png", std::ios::binary) << testing_support::RgbaPng(1024, 2048, rgba); }
    UseContentService(folder);
    std::shared_ptr<const engine::Sprite> sprite = LoadCover(*net, *host, 2);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture, nullptr);
    // The longer side sets the scale: 2048 rows become 512 and the 1024 columns shrink by the same
    // factor of four to 256.
    EXPECT_EQ(sprite->texture->height, NetworkManager::kCoverSide);
    EXPECT_EQ(sprite->texture->width, NetworkManager::kCoverSide / 2);
    EXPECT_EQ(sprite->width, sprite->texture->width);
    EXPECT_EQ(sprite->height, sprite->texture->height);
    ASSERT_EQ(sprite->texture->pixels.size(), size_t{256} * 512 * 4);
    EXPECT_EQ(sprite->texture->pixels[0], 0);
    // Pixel 255 is the last one of the first row, four bytes per pixel. Both checked pixels lie at
    // the outer edges, where the blending at the seam between black and white does not reach.
    EXPECT_EQ(sprite->texture->pixels[255 * 4], 255);
}

TEST_F(SongLoadingTest, CoversAreDecodedOnceAndAtMostAFewAreKept) {
    fs::path folder = ContentWithoutAudio(1);
    const int kept = static_cast<int>(NetworkManager::kCoverCacheSize);
    // One cover more than the cache holds, so asking for all of them pushes out exactly one.
    for (int id = 1; id <= kept + 1; ++id) {
        // The id is used as the grey level, so the pixels tell which cover was decoded.
        const auto v = static_cast<uint8_t>(id);
        std::ofstream(folder / "covers" / (std::to_string(id) + ".png"), std::ios::binary)
            << testing_support::RgbaPng(2, 1, {v, v, v, 255, v, v, v, 255});
    }
    UseContentService(folder);

    // A second request is answered with the same picture, not a second copy.
    std::shared_ptr<const engine::Sprite> first = LoadCover(*net, *host, 1);
    ASSERT_NE(first, nullptr);
    // Pointers are compared, not pixels: equal pixels would also come from a second decoding.
    EXPECT_EQ(LoadCover(*net, *host, 1), first);
    // Two requests in one frame: one picture.
    std::shared_ptr<const engine::Sprite> a, b;
    // Both requests are made before a frame runs, so the second arrives while the first is still
    // unanswered.
    net->LoadMusicIcon(2, [&](std::shared_ptr<const engine::Sprite> s) { a = std::move(s); });
    net->LoadMusicIcon(2, [&](std::shared_ptr<const engine::Sprite> s) { b = std::move(s); });
    host->RunFrames(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);

    // Cover 1 was used longest ago once every other cover has been asked for, so it goes.
    for (int id = 2; id <= kept + 1; ++id) ASSERT_NE(LoadCover(*net, *host, id), nullptr) << id;
    EXPECT_EQ(net->Covers().Count(), NetworkManager::kCoverCacheSize);
    // Dropped from the cache, the picture held by whoever shows it is still whole...
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(first->texture->pixels, (std::vector<uint8_t>{1, 1, 1, 255, 1, 1, 1, 255}));
    // ...and a new request decodes it again, now pushing out cover 2 (asked for before
    // the others).
    std::shared_ptr<const engine::Sprite> again = LoadCover(*net, *host, 1);
    ASSERT_NE(again, nullptr);
    // The test still holds the first picture, so its address cannot have been reused and a
    // different pointer means a new decoding.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->texture->pixels, first->texture->pixels);
    // With room for four, say, the cache holds 2, 3, 4, 5 before cover 1 returns and 3, 4, 5, 1
    // after it. Cover 2 is then decoded anew and pushes out 3.
    EXPECT_NE(LoadCover(*net, *host, 2), a);
    // The newest of the original covers has survived both replacements, and two requests in a row
    // give the same picture.
    EXPECT_EQ(LoadCover(*net, *host, kept + 1), LoadCover(*net, *host, kept + 1));
    EXPECT_EQ(net->Covers().Count(), NetworkManager::kCoverCacheSize);
}

}  // namespace
}  // namespace CarGame
