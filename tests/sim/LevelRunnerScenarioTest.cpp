// The headless runner through the real game and its real screens: a new player's first
// start, a returning player's pause and resume (also with a heart car and a full
// speed-up meter), a fail revived and one given up, the rewarded hearts with and
// without a ready advert, and what the settlement writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "foundation/TimeMgr.h"
#include "game/flow/GameDataMgr.h"
#include "progress/PlayerDataMgr.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"
#include "ui/screens/playing/ReadyPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;
using State = CarGame::GlobalEnum::PlayingPanelState;
using Outcome = LevelRunner::Outcome;

// What the level state and the progress hold when a run begins.
struct BeginProbe {
    int hearts = -1;
    int gold = -1;
    int begins = 0;
    void OnBegin() {
        if (begins++ > 0) return;
        hearts = CarGame::GameDataMgr::Instance()->HeartNum();
        gold = CarGame::PlayerDataMgr::Instance()->Gold();
    }
    BeginProbe() { EM::OnBeginGame.AddEventHandler(CarGame::Action<>::Bind(this, &BeginProbe::OnBegin)); }
    ~BeginProbe() { EM::OnBeginGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &BeginProbe::OnBegin)); }
};

// A short first song: two notes in the middle lane, an obstacle there at 3 s, then notes,
// a cup and a last note on the left lane. A car nobody steers collects the first two and
// fails on the obstacle; a steered one dodges it.
nlohmann::json ShortChart() {
    nlohmann::json rows = nlohmann::json::array();
    auto row = [&](int id, int t, int st, int lane) {
        rows.push_back({{"ID", id}, {"t", t}, {"st", st}, {"et", 0}, {"v", 0}, {"b", 0}, {"l", lane}, {"y", 0}});
    };
    row(1, 0, 2000, 3);
    row(2, 0, 2500, 3);
    row(3, 1, 3000, 3);
    row(4, 0, 5000, 1);
    row(5, 0, 6000, 1);
    row(6, 3, 6500, 1);
    row(7, 0, 8000, 1);
    return rows;
}

struct Scenario : ::testing::Test {
    TempFolder folder{"quorrand-sim-scenario"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    void SetUp() override { WriteContentWithChart(content, ShortChart()); }

    // Plays with the runner in a fresh session of the data folder.
    RunReport Play(const SimOptions& options, Outcome expected = Outcome::Settled, bool adReady = false) {
        SimSession s(data, content, adReady);
        LevelRunner runner(s.host, *s.root, s.ads.get(), options, nullptr);
        EXPECT_EQ(runner.Run(), expected) << runner.Message();
        return runner.Report();
    }
    static SimOptions Autoplay() {
        SimOptions o;
        o.autoplay = true;
        return o;
    }
};

TEST_F(Scenario, NewPlayerStartsThroughTheGuideAndTheSettlementRecordsTheRun) {
    BeginProbe begin;
    const RunReport r = Play(Autoplay());
    EXPECT_EQ(r.song, 1) << "a new player's first song";
    EXPECT_EQ(r.result, "completed");
    EXPECT_EQ(r.notes, 5) << "every note collected, the obstacle dodged";
    EXPECT_EQ(r.hearts, 1);
    EXPECT_EQ(r.stars, 1) << "the one cup of the chart";
    EXPECT_EQ(r.gold, 3 * r.notes + r.goldProps);
    EXPECT_GT(r.score, 0);
    EXPECT_GT(r.clockSeconds, 8.0f) << "the run ends after the last row, on the stage";

    const std::vector<std::string> events = AnalyticsEvents(data);
    for (const char* e : {"Show_inGame", "Click_ToPlay", "Show_Settlement", "Click_home_page"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;

    // The save after the quit: the guide is done, and the run is in the progress.
    const nlohmann::json save = ReadSave(data);
    ASSERT_TRUE(save.is_object());
    EXPECT_NE(save["noviceGuide"], 0) << "the guide is marked done";
    EXPECT_EQ(save["totalGameCounts"], 1);
    EXPECT_EQ(save["gold"], begin.gold + r.gold);
    EXPECT_EQ(save["mileageNum"], 1);
    bool found = false;
    for (const auto& song : save["musicDataList"])
        if (song["id"] == 1) {
            found = true;
            EXPECT_EQ(song["musicStarNum"], r.stars);
            EXPECT_EQ(song["musicMaxScoreNum"], r.score);
        }
    EXPECT_TRUE(found);

    // A second session is a returning player: the ready screen, and the best kept.
    const RunReport again = Play(Autoplay());
    EXPECT_EQ(again.result, "completed");
    EXPECT_EQ(ReadSave(data)["totalGameCounts"], 2);
}

TEST_F(Scenario, ASteeringScriptDragsTheCarThroughTheTouchPath) {
    // Stay in the middle for the first two notes, then to the left lane before the
    // obstacle: every note and the cup, no heart lost.
    SteerScript script;
    std::string error;
    ASSERT_TRUE(SteerScript::Parse("0 3\n2600 1\n", script, error)) << error;
    SimSession s(data, content);
    LevelRunner runner(s.host, *s.root, s.ads.get(), SimOptions{}, &script);
    ASSERT_EQ(runner.Run(), Outcome::Settled) << runner.Message();
    EXPECT_EQ(runner.Report().result, "completed");
    EXPECT_EQ(runner.Report().notes, 5);
    EXPECT_EQ(runner.Report().stars, 1);
    EXPECT_EQ(runner.Report().hearts, 1);
}

TEST_F(Scenario, FailRevivedThenCompletedAndFailGivenUp) {
    SimOptions revive;
    revive.revives = 1;
    const RunReport revived = Play(revive);
    EXPECT_EQ(revived.result, "completed") << "the revive clears the obstacle, the rest needs no steering";
    EXPECT_EQ(revived.revives, 1);
    EXPECT_GE(revived.notes, 2) << "the two middle notes before the obstacle";
    EXPECT_LT(revived.notes, 5) << "the car was never steered to the left lane";
    EXPECT_EQ(revived.hearts, 1);

    const RunReport gaveUp = Play(SimOptions{});
    EXPECT_EQ(gaveUp.result, "failed");
    EXPECT_EQ(gaveUp.revives, 0);
    EXPECT_EQ(gaveUp.hearts, 0);
    EXPECT_NEAR(gaveUp.clockSeconds, 3.0, 0.5) << "the clock when the car met the obstacle";
    EXPECT_EQ(ReadSave(data)["totalGameCounts"], 2) << "a failed run is settled and counted too";
}

TEST_F(Scenario, RewardedHeartsNeedAReadyAdvert) {
    Play(Autoplay());  // a returning player from here on: the ready screen has the advert button

    {
        BeginProbe begin;
        SimOptions withAd = Autoplay();
        withAd.adReady = true;
        Play(withAd, Outcome::Settled, /*adReady=*/true);
        EXPECT_EQ(begin.hearts, 3) << "one heart and two for the advert";
    }

    // Not ready: the press is reported and nothing else happens.
    SimSession s(data, content, /*adReady=*/false);
    ASSERT_TRUE(s.RunStartUp());
    ASSERT_TRUE(s.PlaySongFromList(1));
    ASSERT_TRUE(s.host.RunUntil(
        [] {
            auto* ui = CarGame::UIManager::Instance();
            auto* p = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
            return p != nullptr && ui->IsOpen(p) && p->m_PanelState == State::Ready;
        },
        3000));
    ASSERT_TRUE(s.ClickWhenReady("AdHeartBtn"));
    s.host.RunFrames(120);
    EXPECT_EQ(CarGame::GameDataMgr::Instance()->HeartNum(), 1);
    EXPECT_FALSE(s.ads->IsShowing());
    EXPECT_TRUE(engine::UiAutomation::ClickByName(s.host.GetScene(), "AdHeartBtn")) << "the button stays";
    const std::vector<std::string> events = AnalyticsEvents(data);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click_reward_life"), 3) << "one with the advert, two without";
}

// The game's own set-up on the desktop: the ready screen's advert button plays the
// rewarded stand-in and gives two hearts, unless --no-rewards.
TEST_F(Scenario, OnTheDesktopTheExtraHeartsAdvertGivesTwoHeartsUnlessRewardsAreOff) {
    Play(Autoplay());  // a returning player from here on: the ready screen has the advert button
    for (const bool noRewards : {false, true}) {
        SCOPED_TRACE(noRewards ? "--no-rewards" : "rewards");
        app::Options desktop;
        desktop.contentDir = content.string();
        desktop.noRewards = noRewards;
        SimSession s(data, desktop);
        ASSERT_TRUE(s.RunStartUp());
        ASSERT_TRUE(s.PlaySongFromList(1));
        ASSERT_TRUE(s.ClickWhenReady("AdHeartBtn", 3000));
        EXPECT_EQ(s.ads->IsShowing(), !noRewards) << "the stand-in advert plays";
        s.host.RunFrames(120);
        EXPECT_FALSE(s.ads->IsShowing());
        EXPECT_EQ(CarGame::GameDataMgr::Instance()->HeartNum(), noRewards ? 1 : 3);
    }
}

TEST_F(Scenario, ReturningPlayerPausesAndResumes) {
    Play(Autoplay());
    SimSession s(data, content);
    ASSERT_TRUE(s.RunStartUp());
    ASSERT_TRUE(s.PlaySongFromList(1));
    auto playing = [] {
        auto* ui = CarGame::UIManager::Instance();
        auto* p = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
        return p != nullptr && ui->IsOpen(p) ? p : nullptr;
    };
    ASSERT_TRUE(s.host.RunUntil([&] { return playing() != nullptr && playing()->m_PanelState == State::Ready; }, 3000));
    // The ready screen shows the mileage car's picture from the store atlas.
    CarGame::ReadyPanel* ready = playing()->m_Ctrl->ReadyPanel;
    ASSERT_NE(ready->m_MileageCarImage, nullptr);
    ASSERT_TRUE(s.host.RunUntil([&] { return ready->m_MileageCarImage->sprite != nullptr; }, 10));
    const std::string car = std::to_string(CarGame::PlayerDataMgr::Instance()->MileageCarId());
    EXPECT_EQ(ready->m_MileageCarImage->sprite->name.rfind(car, 0), 0u) << ready->m_MileageCarImage->sprite->name;
    ASSERT_TRUE(s.ClickWhenReady("ReadyStartBtn"));
    ASSERT_TRUE(s.host.RunUntil([&] { return s.root->IsBeginGame && s.root->GameTimer > 1.0f; }, 600));

    ASSERT_TRUE(s.ClickWhenReady("PauseBtn"));
    s.host.RunFrame();
    EXPECT_EQ(playing()->m_PanelState, State::GamePause);
    EXPECT_FALSE(s.root->IsBeginGame);
    const float paused = s.root->GameTimer;
    s.host.RunFrames(120);
    EXPECT_FLOAT_EQ(s.root->GameTimer, paused) << "the clock stands while paused";

    ASSERT_TRUE(s.ClickWhenReady("PauseContinueBtn"));
    s.host.RunFrame();
    EXPECT_EQ(playing()->m_PanelState, State::GameCountDown);
    s.host.RunFrames(170);
    EXPECT_FALSE(s.root->IsBeginGame) << "three seconds of countdown first";
    ASSERT_TRUE(s.host.RunUntil([&] { return s.root->IsBeginGame; }, 30));
    EXPECT_EQ(playing()->m_PanelState, State::Game);
    EXPECT_NEAR(s.root->GameTimer, paused, 0.05f) << "the run goes on from where it stood";

    // Unsteered, the car meets the obstacle (the short song's middle lane) or reaches the end:
    // either way the settlement follows.
    CarGame::GameDataMgr::Instance()->OnChangeHeartNum(100);
    ASSERT_TRUE(s.host.RunUntil(
        [] {
            auto* ui = CarGame::UIManager::Instance();
            auto* p = ui != nullptr ? ui->GetPanel<CarGame::SettlementPanel>() : nullptr;
            return p != nullptr && ui->IsOpen(p);
        },
        1200));
}

}  // namespace
}  // namespace sim

namespace sim {
namespace {

// The windowed game's autoplay: the runner takes a step before each frame the host runs
// and, from the settlement, goes on to the next song instead of ending.
TEST(ScenarioStars, AChartWithMoreCupsThanStarSlotsEarnsThreeStars) {
    TempFolder folder{"quorrand-sim-stars"};
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 6; ++i)
        rows.push_back({{"ID", i + 1}, {"t", 3}, {"st", 2000 + 500 * i}, {"et", 0}, {"v", 0}, {"b", 0}, {"l", 3}, {"y", 0}});
    WriteContentWithChart(folder.path / "content", rows);
    SimSession s(folder.path / "data", folder.path / "content");
    SimOptions options;
    options.autoplay = true;
    LevelRunner runner(s.host, *s.root, s.ads.get(), options, nullptr);
    ASSERT_EQ(runner.Run(), Outcome::Settled) << runner.Message();
    EXPECT_EQ(runner.Report().result, "completed");
    EXPECT_EQ(runner.Report().stars, 3) << "six cups collected, three star slots";
    const nlohmann::json save = ReadSave(folder.path / "data");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["totalStarNum"], 3);
}

// Counts the speed-ups the HUD raises while alive.
struct SpeedUpProbe {
    int starts = 0;
    void OnStart() { ++starts; }
    SpeedUpProbe() { EM::OnCarUiSpeedUpNotify.AddEventHandler(CarGame::Action<>::Bind(this, &SpeedUpProbe::OnStart)); }
    ~SpeedUpProbe() {
        EM::OnCarUiSpeedUpNotify.RemoveEventHandler(CarGame::Action<>::Bind(this, &SpeedUpProbe::OnStart));
    }
};

TEST_F(Scenario, PausingAndResumingGivesNoHeartAndNoSecondSpeedUp) {
    Play(Autoplay());
    SimSession s(data, content);
    ASSERT_TRUE(s.RunStartUp());
    constexpr int kHeartCar = 1004;  // the packaged car table's first heart car
    CarGame::PlayerDataMgr::Instance()->OnChangeTheCarUsed(kHeartCar);
    ASSERT_TRUE(s.PlaySongFromList(1));
    auto playing = [] {
        auto* ui = CarGame::UIManager::Instance();
        auto* p = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
        return p != nullptr && ui->IsOpen(p) ? p : nullptr;
    };
    ASSERT_TRUE(s.ClickWhenReady("ReadyStartBtn", 3000));
    ASSERT_TRUE(s.host.RunUntil([&] { return s.root->IsBeginGame && s.root->GameTimer > 0.5f; }, 600));
    CarGame::GameDataMgr* level = CarGame::GameDataMgr::Instance();
    EXPECT_EQ(level->HeartNum(), 2) << "one heart and the car's";

    SpeedUpProbe speedUps;
    level->OnChangeSpeedUpNum(CarGame::GameDataMgr::SpeedUpNeedNoteNum);
    EXPECT_EQ(speedUps.starts, 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.ClickWhenReady("PauseBtn"));
        s.host.RunFrame();
        ASSERT_EQ(playing()->m_PanelState, State::GamePause);
        ASSERT_TRUE(s.ClickWhenReady("PauseContinueBtn"));
        ASSERT_TRUE(s.host.RunUntil([&] { return s.root->IsBeginGame; }, 240));
        ASSERT_EQ(playing()->m_PanelState, State::Game);
    }
    EXPECT_LT(s.root->GameTimer, 2.0f) << "still before the first note and the obstacle";
    EXPECT_EQ(level->HeartNum(), 2) << "a return from the pause screen gives no heart";
    EXPECT_EQ(speedUps.starts, 1) << "the full meter's speed-up is not raised again";
    const CarGame::Action<> end =
        CarGame::Action<>::Bind(playing()->m_Ctrl->GamePanel, &CarGame::GamePanel::OnSpeedUpTimeOut);
    const auto& tasks = CarGame::TimeMgr::Instance()->GetTaskList();
    EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(),
                            [&](const CarGame::TimeTask& t) { return t.timeTaskCallBack() == end; }),
              1)
        << "one end for the one speed-up";
}

TEST_F(Scenario, StepByStepAutoplayGoesOnFromTheSettlementToTheNextSong) {
    BeginProbe begin;
    SimSession s(data, content);
    LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), Autoplay(), nullptr);
    runner.SetNextSongAtSettlement(true);
    int frames = 0;
    for (; frames < 60 * 60 && begin.begins < 2; ++frames) {
        const std::optional<Outcome> outcome = runner.BeforeFrame();
        ASSERT_FALSE(outcome.has_value()) << runner.Message();
        s.host.RunFrame();
    }
    ASSERT_EQ(begin.begins, 2) << "no second run began within a minute";
    EXPECT_EQ(CarGame::PlayerDataMgr::Instance()->CurPlayMusicId(), 2);
    EXPECT_EQ(runner.Report().result, "completed") << "the first song was played through";
    EXPECT_EQ(runner.Frames(), frames);
}

}  // namespace
}  // namespace sim
