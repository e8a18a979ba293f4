// The start-up chain against real content and packaged tables: six steps with their
// progress, the song list's retries, broken input, and the save record it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/MusicListDataMgr.h"
#include "content/NetworkManager.h"
#include "content/StoreDataMgr.h"
#include "content/VelbriskMusicManager.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "support/LoadProgressRecorder.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
// Runs the start-up chain on a headless host and checks what it reports, what it stores and how it
// fails. Each test gets private copies of the asset and content folders, so it can damage its
// input without touching the shared one. Start must come first, since it builds the host, the
// content service and the managers; a test then queues failures, creates its progress recorder and
// calls OnInint. RunToFinish steps frames until the chain finishes or reports an error, and
// results are read from the manager singletons.
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

using Progress = testing_support::LoadProgressRecorder;

class StartUpChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        // Process id and test name keep tests that run side by side out of each other's folders.
        root = fs::temp_directory_path() / ("quorrand-startup-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(kShare / "assets", root / "assets", fs::copy_options::recursive);
        fs::copy(kShare / "content", root / "content", fs::copy_options::recursive);
    }
    void Start() {
        host = std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{
            .assetsDir = (root / "assets").string(), .dataDir = (root / "data").string()});
        content = sdk::ContentService::Register(host->GetBridge(), host->GetMessages(), {(root / "content").string()});
        GameScene::Install(&host->GetScene());
        VelbriskMusicManager::Create(host->GetScene());
        net = NetworkManager::Instance();
    }
    // Stops early on a start-up error rather than using up maxFrames; the second finishes check
    // then turns that early stop into false. A timeout gives false as well, so callers print
    // StartUpError to tell the two apart.
    bool RunToFinish(Progress& p, int maxFrames = 600) {
        return host->RunUntil([&] { return p.finishes > 0 || !net->StartUpError().empty(); }, maxFrames) &&
               p.finishes > 0;
    }
    // The scene is uninstalled before the host goes, so GameScene is not left pointing at a
    // destroyed scene.
    void TearDown() override {
        GameScene::Install(nullptr);
        host.reset();
        fs::remove_all(root);
    }
    fs::path root;
    std::unique_ptr<engine::HeadlessHost> host;
    std::shared_ptr<sdk::ContentService> content;
    NetworkManager* net = nullptr;
};

TEST_F(StartUpChainTest, SixStepsReportProgressAndLeaveANewPlayerInMemory) {
    Start();
    Progress p;
    net->OnInint();
    ASSERT_TRUE(RunToFinish(p)) << net->StartUpError();
    // Six steps give seven reports because 0 is sent before the first step completes: 0, 1/6, 2/6
    // and so on up to 1.
    ASSERT_EQ(p.progress.size(), 7u);
    for (int i = 0; i <= 6; ++i) EXPECT_FLOAT_EQ(p.progress[static_cast<size_t>(i)], i / 6.0f);
    EXPECT_EQ(p.finishes, 1);
    host->RunFrames(5);
    EXPECT_EQ(p.finishes, 1) << "finished once";

    EXPECT_EQ(MusicListDataMgr::Instance()->AllMusicDatas().size(), 3u);
    EXPECT_FALSE(GameDataMgr::Instance()->SceneList().empty());
    EXPECT_TRUE(GameDataMgr::Instance()->PropTableList().has_value());
    ASSERT_TRUE(StoreDataMgr::Instance()->CarTableList().has_value());
    EXPECT_TRUE(PlayerDataMgr::Instance()->IsNewUser());
    EXPECT_FALSE(fs::exists(root / "data" / "QuorrandGame.json")) << "a first start writes nothing yet";
}

TEST_F(StartUpChainTest, SongListFailingTwiceIsAskedAgainAndCompletes) {
    Start();
    // The service exists only after Start, and the failures must be queued before OnInint sets the
    // chain going.
    content->FailNextMusicListRequests(2);
    Progress p;
    net->OnInint();
    ASSERT_TRUE(RunToFinish(p)) << net->StartUpError();
    EXPECT_EQ(MusicListDataMgr::Instance()->AllMusicDatas().size(), 3u);
}

TEST_F(StartUpChainTest, SongListThatNeverComesFailsTheStartUpWithAReason) {
    Start();
    content->FailNextMusicListRequests(100);
    std::string told;
    net->onStartUpFailed = [&](const std::string& reason) { told = reason; };
    Progress p;
    net->OnInint();
    EXPECT_FALSE(RunToFinish(p));
    // The reason must mention the retries, which separates giving up from a run that simply ran
    // out of frames.
    EXPECT_NE(told.find("retries"), std::string::npos) << told;
    EXPECT_EQ(p.progress, (std::vector<float>{0.0f})) << "progress stops at the first step";
}

TEST_F(StartUpChainTest, BrokenOrMissingInputIsLoggedAndHandledSafely) {
    // completes is the result expected from RunToFinish, and log is a fragment that must appear in
    // standard output, so a row checks the failure and its explanation together.
    struct Case {
        const char* file;
        const char* text;
        bool completes;
        const char* log;
    } cases[] = {
        {"assets/prop.json", "[{\"id\": 2001, \"t\": [1,", false, "道具数据出错"},
        // Every level ends on diving platforms, placed through the prop table.
        {"assets/prop.json", "[{\"id\": 2001, \"t\": [1]}]", false, "no row for diving platforms"},
        {"assets/prop.json", "[{\"id\": 2003, \"t\": [2]}, {\"id\": 2999, \"t\": [2]}]", false,
         "use prop 2999, which has no template"},
        {"content/songs.json", "[]", false, "the song list is empty"},
        // Every song refused is said as such, not as an empty list.
        {"content/songs.json", R"([{"id": 1, "bpm": "fast"}, {"id": 2, "name": 7}])", false,
         "every one of the 2 songs in the song list is unreadable (entry 0: "},
        {"assets/car_table.json", "not json", false, "there is no car to drive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The framework has already called SetUp once, so each row tears down first and then
        // starts from undamaged copies and reset managers.
        TearDown();
        SetUp();
        // The temporary stream closes at the end of this statement, so the damaged text is written
        // out before Start.
        std::ofstream(root / c.file, std::ios::trunc) << c.text;
        Start();
        Progress p;
        testing::internal::CaptureStdout();
        net->OnInint();
        bool finished = RunToFinish(p);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(finished, c.completes);
        EXPECT_NE(out.find(c.log), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace CarGame
