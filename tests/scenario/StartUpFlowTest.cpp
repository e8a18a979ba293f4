// The game as it starts: the loading screen runs the start-up chain against the built-in
// content, closes, and the game goes on to the first song or the home screen; quitting
// writes the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/NetworkManager.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameClock.h"
#include "foundation/GameScene.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "menus/HomePanel.h"
#include "progress/PlayerDataJson.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "support/LoadProgressRecorder.h"
#include "support/SaveRecordKeys.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"
#include "ui/screens/loading/MusicLoadingPanel.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
// Starts the whole game with its real screens and follows it from the loading screen to the song
// loading screen, the home screen or an error message. GameSceneBuilder sets the scene up; the
// tests then advance frames and look panels up in UIManager. Frame counts serve as time, 50 frames
// to the second, and the calendar is pinned so that login-day results are fixed. A test that needs
// an existing save puts QuorrandGame.json in the data folder before Start, and Quit writes the
// save back.
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

class StartUpFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        data = fs::temp_directory_path() /
               ("quorrand-flow-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
        // 23-12-2026 is today for the tests here; the returning player's save is dated one day
        // earlier.
        GameClock::SetNowForTests(GameClock::MakeLocal(2026, 12, 23, 10, 0, 0));
    }
    void Start(const fs::path& content = kShare / "content") {
        host = std::make_unique<engine::HeadlessHost>(
            engine::HeadlessConfig{.framesPerSecond = 50, .assetsDir = (kShare / "assets").string(), .dataDir = data.string()});
        service = sdk::ContentService::Register(host->GetBridge(), host->GetMessages(), {content.string()});
        root = GameSceneBuilder::Build(host->GetScene());
    }
    // Null until the panel has been created and still non-null after it closes, which is how the
    // tests tell a closed screen from one not yet opened.
    LoadingPanel* Loading() { return UIManager::Instance()->GetPanel<LoadingPanel>(); }
    bool progressDone() { return NetworkManager::Instance()->LoadNum() == 6; }
    bool LoadingOpen() { return Loading() != nullptr && UIManager::Instance()->IsOpen(Loading()); }
    // A save edited by hand, sealed with its new checksum as the game would write it.
    void WriteSave(nlohmann::json j) {
        // The right side is evaluated first, so the checksum is taken before this assignment
        // creates or overwrites the checksum entry.
        j[std::string(PlayerDataJson::kChecksumKey)] = PlayerDataJson::Checksum(j);
        std::ofstream(data / "QuorrandGame.json") << j.dump();
    }
    void TearDown() override {
        // The pinned time is static state and would carry over into later tests in this process.
        GameClock::SetNowForTests(std::nullopt);
        GameScene::Install(nullptr);
        host.reset();
        fs::remove_all(data);
    }
    fs::path data;
    std::unique_ptr<engine::HeadlessHost> host;
    std::shared_ptr<sdk::ContentService> service;
    GameRoot* root = nullptr;
};

TEST_F(StartUpFlowTest, NewPlayerLoadsThenGoesStraightToTheFirstSongAndQuitSaves) {
    // Created before Start so that the first report, 0, is not missed.
    testing_support::LoadProgressRecorder progress;
    Start();
    ASSERT_TRUE(host->RunUntil([&] { return LoadingOpen(); }, 10)) << "the loading screen opens at start";
    const long long openedAt = host->GetScene().GetTime().GetFrameCount();
    ASSERT_TRUE(host->RunUntil([&] { return progress.finishes > 0; }, 300));
    ASSERT_EQ(progress.progress.size(), 7u);
    for (int i = 0; i <= 6; ++i) EXPECT_FLOAT_EQ(progress.progress[static_cast<size_t>(i)], i / 6.0f);

    // Loading ends well inside the first second here: the screen stays for that second.
    const long long finishedAt = host->GetScene().GetTime().GetFrameCount();
    // Fewer than 50 frames means the chain finished within the one-second minimum, so the closing
    // time checked below comes from that minimum and not from slow loading.
    EXPECT_LT(finishedAt - openedAt, 50);
    ASSERT_TRUE(host->RunUntil([&] { return !LoadingOpen(); }, 200));
    const long long closedAt = host->GetScene().GetTime().GetFrameCount();
    // The frame that opened it runs its own physics step: 50 steps of 0.02 s end with the
    // 49th frame after it.
    EXPECT_GE(closedAt - openedAt, 49) << "closes no earlier than one second after opening";
    EXPECT_LE(closedAt - openedAt, 51);
    EXPECT_EQ(progress.finishes, 1);

    // A new player goes straight into the current song: the song loading screen, no home.
    host->RunFrames(3);
    auto* songLoading = UIManager::Instance()->GetPanel<MusicLoadingPanel>();
    ASSERT_NE(songLoading, nullptr);
    EXPECT_TRUE(UIManager::Instance()->IsOpen(songLoading));
    // The song's own cover replaces the default picture.
    ASSERT_TRUE(host->RunUntil(
        [&] {
            // Controller, image, sprite and texture are each checked for null because the wait may
            // look before they are set; a width of 256 is what tells the cover from the default
            // picture.
            engine::Image* icon = songLoading->m_Ctrl ? songLoading->m_Ctrl->MusicIcon : nullptr;
            return icon != nullptr && icon->sprite != nullptr && icon->sprite->texture != nullptr &&
                   icon->sprite->texture->width == 256;
        },
        60));
    EXPECT_EQ(PlayerDataMgr::Instance()->LastLoginDay().value_or(""), "23-12-2026");
    EXPECT_FALSE(fs::exists(data / "QuorrandGame.json")) << "nothing is written before quit";

    host->Quit();
    ASSERT_TRUE(fs::exists(data / "QuorrandGame.json"));
    std::ifstream in(data / "QuorrandGame.json");
    const nlohmann::json save = nlohmann::json::parse(in);
    for (const std::string& key : testing_support::kSaveRecordKeys) EXPECT_TRUE(save.contains(key)) << key;
    // A noviceGuide of 0 still marks a new player; the returning-player test sets it to 1 to reach
    // the home screen.
    EXPECT_EQ(save["noviceGuide"], 0);
    EXPECT_EQ(save["gold"], 0);
    EXPECT_EQ(save["lastLoginDay"], "23-12-2026");
    ASSERT_EQ(save["storeItemDataList"].size(), 7u) << "every car";
    for (const auto& car : save["storeItemDataList"]) EXPECT_EQ(car["ColorIdList"].size(), 8u) << "in every colour";
}

TEST_F(StartUpFlowTest, ReturningPlayerGoesHomeAndTheDayCheckRunsOncePerDay) {
    // A first run makes a save; then the guide is marked done and the day moved back.
    Start();
    // LoadingOpen is also false before the panel exists, so the wait asks as well that the panel
    // is there and the chain has passed all six steps.
    ASSERT_TRUE(host->RunUntil([&] { return !LoadingOpen() && Loading() != nullptr && progressDone(); }, 400));
    host->Quit();
    GameScene::Install(nullptr);
    host.reset();
    // Without this reset the singletons could carry the first run's player data into the second
    // start, and the edited save would not be what is tested.
    GameScene::ResetDataManagersForTests();
    std::ifstream in(data / "QuorrandGame.json");
    nlohmann::json save = nlohmann::json::parse(in);
    save["noviceGuide"] = 1;
    save["lastLoginDay"] = "22-12-2026";
    save["showInterGetRewardNum"] = 4;
    // Closed before WriteSave reopens the same file and truncates it.
    in.close();
    WriteSave(save);

    testing::internal::CaptureStdout();
    Start();
    ASSERT_TRUE(host->RunUntil([&] { return Loading() != nullptr && !LoadingOpen() && progressDone(); }, 400));
    host->RunFrames(2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(UIManager::Instance()->GetPanel<HomePanel>(), nullptr) << "the returning player goes home";
    EXPECT_EQ(UIManager::Instance()->GetPanel<MusicLoadingPanel>(), nullptr);
    EXPECT_EQ(PlayerDataMgr::Instance()->LastLoginDay().value_or(""), "23-12-2026");
    // The save held 4 with yesterday's date, so 0 shows that the day check ran on the loaded
    // record.
    EXPECT_EQ(PlayerDataMgr::Instance()->GetPlayerData()->showInterGetRewardNum, 0) << "a new day zeroes it";
}

TEST_F(StartUpFlowTest, CorruptSaveIsKeptAsideAndANewPlayerStarts) {
    // The text breaks off after a key, so it cannot be parsed.
    std::ofstream(data / "QuorrandGame.json") << "{\"gold\": 12, \"carId\": ";
    testing::internal::CaptureStdout();
    Start();
    ASSERT_TRUE(host->RunUntil([&] { return Loading() != nullptr && !LoadingOpen() && progressDone(); }, 400));
    testing::internal::GetCapturedStdout();
    // Only the word corrupt in some file name is required; the rest of the name is left open.
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(data))
        keptAside |= e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(keptAside);
    EXPECT_TRUE(PlayerDataMgr::Instance()->IsNewUser());
}

TEST_F(StartUpFlowTest, EmptySongListShowsTheReasonOnTheLoadingScreen) {
    // Placed inside the data folder so that TearDown removes it too.
    const fs::path content = data / "content";
    fs::create_directories(content);
    std::ofstream(content / "songs.json") << "[]";
    testing::internal::CaptureStdout();
    Start(content);
    ASSERT_TRUE(host->RunUntil([] { return !NetworkManager::Instance()->StartUpError().empty(); }, 200));
    // The error is set in NetworkManager first; two frames give the screen time to show it.
    host->RunFrames(2);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(LoadingOpen()) << "the screen stays up with the reason";
    ASSERT_NE(Loading()->m_Ctrl, nullptr);
    // A copy, not a reference: after 20 more frames (0.4 s) the live text is compared with it, and
    // a text still being animated would differ.
    const std::string shown = Loading()->m_Ctrl->ProgressNum->text;
    EXPECT_NE(shown.find("song list is empty"), std::string::npos) << shown;
    const long long frame = host->GetScene().GetTime().GetFrameCount();
    host->RunFrames(20);
    EXPECT_EQ(Loading()->m_Ctrl->ProgressNum->text, shown) << "the dots have stopped (at frame " << frame << ")";
}

}  // namespace
}  // namespace CarGame
