// Body changes and holds through the real level: a change door met in the air over a
// diving platform, change doors that have no car to give, and a pause during a flight
// and during the final jump. Each level must still reach the settlement.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;
using NT = CarGame::GlobalEnum::NoteType;
using State = CarGame::GlobalEnum::PlayingPanelState;
using Outcome = LevelRunner::Outcome;

struct ChartRows {
    nlohmann::json rows = nlohmann::json::array();
    int id = 0;
    void Add(NT t, int st, int et = 0, int y = 0) {
        rows.push_back({{"ID", ++id},
                        {"t", static_cast<int>(t)},
                        {"st", st},
                        {"et", et},
                        {"v", 0},
                        {"b", 0},
                        {"l", 3},
                        {"y", y}});
    }
};

// Notes in the middle lane, a diving platform of 2 s from 2 s (rise 0.6, hold 0.8, fall
// 0.6 once touched), a change door at flight height in the middle of the hold, then notes.
nlohmann::json DoorInTheAirChart() {
    ChartRows c;
    c.Add(NT::CommonNote, 1000);
    c.Add(NT::CommonNote, 1500);
    c.Add(NT::DivingPlatform, 2000, 4000);
    c.Add(NT::TwoChangeCar, 3100, 0, 1);
    c.Add(NT::CommonNote, 5000);
    c.Add(NT::CommonNote, 6000);
    return c.rows;
}

// Change doors of both kinds on the road, among notes in the middle lane.
nlohmann::json DoorsOnTheRoadChart() {
    ChartRows c;
    c.Add(NT::CommonNote, 1000);
    c.Add(NT::TwoChangeCar, 2000);
    c.Add(NT::CommonNote, 2500);
    c.Add(NT::TwoChangeCarColor, 3000);
    c.Add(NT::OneChangeCar, 3500);
    c.Add(NT::CommonNote, 4500);
    return c.rows;
}

// The body changes a level asks for, with the height the car had at each.
struct SkinChanges {
    std::vector<int> ids;
    std::vector<float> heights;
    CarGame::GameRoot* root = nullptr;
    void OnSkin(int id) {
        ids.push_back(id);
        CarGame::CarEntity* car = root->m_CarCtrl->m_CurCarEntify;
        heights.push_back(car != nullptr ? car->GetTransform().GetPosition().y : -1.0f);
    }
};

struct CarChanges : ::testing::Test {
    TempFolder folder{"quorrand-sim-car-changes"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    fs::path assets = kShare / "assets";

    RunReport Autoplay(SkinChanges* skins = nullptr) {
        SimSession s(data, content, false, assets);
        SimOptions options;
        options.autoplay = true;
        options.maxSeconds = 90.0;
        if (skins != nullptr) {
            skins->root = s.root;
            EM::OnChangeCarSkinNotify.AddEventHandler(
                CarGame::Action<int>::Bind(skins, &SkinChanges::OnSkin));
        }
        LevelRunner runner(s.host, *s.root, s.ads.get(), options, nullptr);
        EXPECT_EQ(runner.Run(), Outcome::Settled) << runner.Message();
        if (skins != nullptr)
            EM::OnChangeCarSkinNotify.RemoveEventHandler(
                CarGame::Action<int>::Bind(skins, &SkinChanges::OnSkin));
        return runner.Report();
    }
    // A copy of the packaged assets to change.
    void CopyAssets() {
        assets = folder.path / "assets";
        fs::copy(kShare / "assets", assets, fs::copy_options::recursive);
    }
};

TEST_F(CarChanges, ADoorMetInTheAirOverAPlatformLandsTheNewBodyAndTheLevelEnds) {
    WriteContentWithChart(content, DoorInTheAirChart());
    SkinChanges skins;
    const RunReport r = Autoplay(&skins);
    EXPECT_EQ(r.result, "completed");
    ASSERT_EQ(skins.ids.size(), 1u) << "the door was met";
    EXPECT_GT(skins.heights[0], 0.5f) << "in the air";
    EXPECT_EQ(r.notes, 4);
}

TEST_F(CarChanges, ChangeDoorsWithNoCarToGiveArePassedAndTheLevelEnds) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& assets);
    } cases[] = {
        {"no door pictures", [](const fs::path& a) { fs::remove(a / "pictures" / "door_pictures.json"); }},
        {"a car table of the player's car alone",
         [](const fs::path& a) {
             std::ifstream in(a / "car_table.json");
             const nlohmann::json cars = nlohmann::json::parse(in);
             in.close();
             std::ofstream(a / "car_table.json", std::ios::trunc)
                 << nlohmann::json::array({cars.at(0)}).dump();
         }},
    };
    WriteContentWithChart(content, DoorsOnTheRoadChart());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::remove_all(folder.path / "assets");
        CopyAssets();
        c.spoil(assets);
        SkinChanges skins;
        const RunReport r = Autoplay(&skins);
        EXPECT_EQ(r.result, "completed");
        for (int id : skins.ids) EXPECT_GE(id, 0) << "no door hands the car id -1";
        EXPECT_EQ(r.notes, 3);
    }
}

// A pause on the real screens holds a flight and the final jump: the car stays where it
// was through the pause and the resume countdown, and the settlement waits for the landing.
TEST_F(CarChanges, APauseDuringAFlightAndDuringTheFinalJumpHoldsTheCar) {
    ChartRows chart;
    chart.Add(NT::CommonNote, 1000);
    chart.Add(NT::DivingPlatform, 2000, 4000);
    chart.Add(NT::CommonNote, 5000);
    WriteContentWithChart(content, chart.rows);
    Autoplay();  // a returning player from here on: the ready screen

    SimSession s(data, content);
    ASSERT_TRUE(s.RunStartUp());
    ASSERT_TRUE(s.PlaySongFromList(1));
    auto playing = [] {
        auto* ui = CarGame::UIManager::Instance();
        auto* p = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
        return p != nullptr && ui->IsOpen(p) ? p : nullptr;
    };
    auto settled = [] {
        auto* ui = CarGame::UIManager::Instance();
        auto* p = ui != nullptr ? ui->GetPanel<CarGame::SettlementPanel>() : nullptr;
        return p != nullptr && ui->IsOpen(p);
    };
    auto car = [&] { return s.root->m_CarCtrl->m_CurCarEntify; };
    ASSERT_TRUE(s.host.RunUntil(
        [&] { return playing() != nullptr && playing()->m_PanelState == State::Ready; }, 3000));
    ASSERT_TRUE(s.ClickWhenReady("ReadyStartBtn"));
    ASSERT_TRUE(s.host.RunUntil(
        [&] { return car() != nullptr && car()->IsFlying() && car()->GetTransform().GetPosition().y > 0.3f; },
        900));

    // Paused while rising: through the pause and the countdown the car stays in the air.
    ASSERT_TRUE(s.ClickWhenReady("PauseBtn"));
    s.host.RunFrame();
    ASSERT_EQ(playing()->m_PanelState, State::GamePause);
    const engine::Vector3 held = car()->GetTransform().GetPosition();
    ASSERT_LT(held.y, 0.79f) << "still rising";
    s.host.RunFrames(180);
    EXPECT_EQ(car()->GetTransform().GetPosition(), held);
    ASSERT_TRUE(s.ClickWhenReady("PauseContinueBtn"));
    s.host.RunFrames(170);
    EXPECT_EQ(car()->GetTransform().GetPosition(), held) << "held through the countdown";
    ASSERT_TRUE(s.host.RunUntil([&] { return s.root->IsBeginGame; }, 30));
    ASSERT_TRUE(s.host.RunUntil([&] { return car()->GetTransform().GetPosition().y > held.y + 0.05f; }, 30))
        << "the rise goes on";
    ASSERT_TRUE(s.host.RunUntil([&] { return !car()->IsFlying(); }, 200)) << "and lands";

    // The final jump: the app losing focus pauses it, and no settlement comes meanwhile.
    ASSERT_TRUE(s.host.RunUntil([&] { return s.root->m_CarCtrl->m_isCreateStage; }, 1200));
    s.host.RunFrames(10);
    ASSERT_TRUE(car()->IsFlying());
    EM::OnApplicationPauseNotify.BroadCastEvent();
    s.host.RunFrame();
    ASSERT_EQ(playing()->m_PanelState, State::GamePause);
    const engine::Vector3 jump = car()->GetTransform().GetPosition();
    s.host.RunFrames(600);
    EXPECT_FALSE(settled()) << "the paused final jump does not land";
    EXPECT_EQ(car()->GetTransform().GetPosition(), jump);
    ASSERT_TRUE(s.ClickWhenReady("PauseContinueBtn"));
    ASSERT_TRUE(s.host.RunUntil(settled, 1200));
}

}  // namespace
}  // namespace sim
