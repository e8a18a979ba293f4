// What the screen and the camera show of a run's events, played through the real level
// by the runner on short charts in the middle lane, where the car stays: the score
// pop-ups at the note, the combo's milestone pop, the edge flash and camera shake of a
// heart-costing hit, and the fatal hit's fail screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraShake.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/GameFailPanel.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/HudPopups.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"
#include "ui/widgets/CombeNum.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;
using State = CarGame::GlobalEnum::PlayingPanelState;

// One chart row in the middle lane.
nlohmann::json Row(int id, int kind, int st) {
    return {{"ID", id}, {"t", kind}, {"st", st}, {"et", 0}, {"v", 0}, {"b", 0}, {"l", 3}, {"y", 0}};
}

CarGame::PlayingPanel* Playing() {
    auto* ui = CarGame::UIManager::Instance();
    auto* p = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
    return p != nullptr && ui->IsOpen(p) ? p : nullptr;
}

CarGame::HudPopups* Popups() {
    CarGame::PlayingPanel* p = Playing();
    if (p == nullptr || p->m_Ctrl == nullptr || p->m_Ctrl->GamePanel == nullptr) return nullptr;
    return p->m_Ctrl->GamePanel->GetGameObject().GetComponentInChildren<CarGame::HudPopups>();
}

bool Shown(const engine::Component* c) {
    return c != nullptr && c->GetTransform().GetLocalScale().x > 0.5f;
}

// A level played by the runner without steering on a chart of its own.
struct Level {
    TempFolder folder;
    SimSession session;
    LevelRunner runner;

    Level(const char* name, const nlohmann::json& chart, bool adReady = false)
        : folder(name),
          session((WriteContentWithChart(folder.path / "content", chart), folder.path / "data"),
                  folder.path / "content", adReady),
          runner(session.host.GetScene(), *session.root, session.ads.get(), Options(adReady), nullptr) {}

    static SimOptions Options(bool adReady) {
        SimOptions o;
        o.adReady = adReady;
        return o;
    }

    // Runs frames until done, at most maxFrames; false when not done or the runner stopped.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (runner.BeforeFrame().has_value()) return false;
            session.host.RunFrame();
        }
        return done();
    }
    bool RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            if (runner.BeforeFrame().has_value()) return false;
            session.host.RunFrame();
        }
        return true;
    }

    CarGame::CarEntity* Car() const {
        return session.root->m_CarCtrl != nullptr ? session.root->m_CarCtrl->m_CurCarEntify : nullptr;
    }
    engine::Camera* MainCamera() const {
        return session.root->m_CameraCtrl != nullptr ? session.root->m_CameraCtrl->MainCamera : nullptr;
    }
};

// The obstacles that asked the car for a contact test, last one kept, and each fail.
struct HitRecorder {
    CarGame::PropEntity* obstacle = nullptr;
    int fails = 0;
    void OnTest(CarGame::PropEntity* prop, float) {
        if (prop != nullptr && prop->NoteType() == CarGame::GlobalEnum::NoteType::RedObstacles)
            obstacle = prop;
    }
    void OnFail() { ++fails; }
    HitRecorder() {
        EM::OnPropCollisionNotify.AddEventHandler(
            CarGame::Action<CarGame::PropEntity*, float>::Bind(this, &HitRecorder::OnTest));
        EM::OnGameFail.AddEventHandler(CarGame::Action<>::Bind(this, &HitRecorder::OnFail));
    }
    ~HitRecorder() {
        EM::OnPropCollisionNotify.RemoveEventHandler(
            CarGame::Action<CarGame::PropEntity*, float>::Bind(this, &HitRecorder::OnTest));
        EM::OnGameFail.RemoveEventHandler(CarGame::Action<>::Bind(this, &HitRecorder::OnFail));
    }
};

TEST(ScreenFeedback, TheFatalHitShowsTheFailScreenOnItsFrameWithTheObstacleStandingBeforeTheCar) {
    // One heart: the obstacle is fatal.
    Level level("quorrand-fatal-hit", nlohmann::json::array({Row(1, 1, 2000)}));
    HitRecorder hits;
    ASSERT_TRUE(level.RunUntil([&] { return hits.fails > 0; })) << level.runner.Message();
    // The frame that judged the hit has run to its end.
    EXPECT_EQ(hits.fails, 1);
    CarGame::PlayingPanel* playing = Playing();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->m_PanelState, State::GameFail);
    EXPECT_TRUE(Shown(playing->m_Ctrl->GameFailPanel));
    EXPECT_FALSE(Shown(playing->m_Ctrl->GamePanel));

    ASSERT_NE(hits.obstacle, nullptr);
    ASSERT_NE(level.Car(), nullptr);
    const engine::Vector3 at = hits.obstacle->GetTransform().GetPosition();
    const float carX = level.Car()->GetTransform().GetPosition().x;
    // Untouched and still on the road, and standing where it met the car, not past it.
    EXPECT_TRUE(hits.obstacle->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(hits.obstacle->m_IsCollision);
    EXPECT_GE(at.x, carX) << "the obstacle is drawn through the car";
    // The world stands still behind the fail screen: the obstacle stays where it stood.
    // (Frames of the host alone: the runner would press "no thanks".)
    for (int i = 0; i < 30; ++i) level.session.host.RunFrame();
    EXPECT_EQ(hits.obstacle->GetTransform().GetPosition().x, at.x);
    EXPECT_TRUE(hits.obstacle->GetGameObject().ActiveInHierarchy());
}

// Where the world point shows in the pop-ups' rectangle, as the HUD works it out.
engine::Vector2 OnHud(const Level& level, const CarGame::HudPopups& popups, const engine::Vector3& world) {
    const engine::Vector3 screen = level.MainCamera()->WorldToScreenPoint(world);
    engine::Vector2 local;
    EXPECT_TRUE(popups.GetGameObject().GetComponent<engine::RectTransform>()->ScreenPointToLocal(
        {screen.x, screen.y}, local));
    return local;
}

struct NoteRecorder {
    std::vector<engine::Vector3> at;
    std::vector<int> milestones;
    void OnNote(engine::Vector3 p) { at.push_back(p); }
    void OnMilestone(int combo) { milestones.push_back(combo); }
    NoteRecorder() {
        EM::OnCommonNoteNotify.AddEventHandler(
            CarGame::Action<engine::Vector3>::Bind(this, &NoteRecorder::OnNote));
        EM::OnComboMilestoneNotify.AddEventHandler(
            CarGame::Action<int>::Bind(this, &NoteRecorder::OnMilestone));
    }
    ~NoteRecorder() {
        EM::OnCommonNoteNotify.RemoveEventHandler(
            CarGame::Action<engine::Vector3>::Bind(this, &NoteRecorder::OnNote));
        EM::OnComboMilestoneNotify.RemoveEventHandler(
            CarGame::Action<int>::Bind(this, &NoteRecorder::OnMilestone));
    }
};

TEST(ScreenFeedback, ATakenNoteRaisesAPlusFiveThatRisesFromItsPlaceAndIsGoneAfterItsTime) {
    Level level("quorrand-note-pop", MiddleLaneChart({2000}));
    NoteRecorder notes;
    ASSERT_TRUE(level.RunUntil([&] { return !notes.at.empty(); })) << level.runner.Message();
    CarGame::HudPopups* popups = Popups();
    ASSERT_NE(popups, nullptr);
    const auto live = [&]() -> const CarGame::HudPopups::Pop* {
        for (const CarGame::HudPopups::Pop& pop : popups->ScorePops())
            if (pop.Live()) return &pop;
        return nullptr;
    };
    const CarGame::HudPopups::Pop* pop = live();
    ASSERT_NE(pop, nullptr) << "no pop-up for the note";
    EXPECT_EQ(pop->text->text, "+5");
    EXPECT_EQ(pop->text->font, "Display");
    // It starts where the note was taken, on the screen.
    const engine::Vector2 place = OnHud(level, *popups, notes.at.front());
    EXPECT_NEAR(pop->from.x, place.x, 0.5f);
    EXPECT_NEAR(pop->from.y, place.y, 0.5f);
    // Rising and fading, straight up.
    const int frames = static_cast<int>(CarGame::HudPopups::kScoreSeconds * 60.0f);
    ASSERT_TRUE(level.RunFrames(frames * 3 / 4));
    ASSERT_TRUE(pop->Live());
    EXPECT_GT(pop->rect->anchoredPosition.y, place.y + CarGame::HudPopups::kScoreRise / 2.0f);
    EXPECT_NEAR(pop->rect->anchoredPosition.x, place.x, 0.5f);
    EXPECT_LT(pop->text->color.a, 1.0f);
    EXPECT_GT(pop->text->color.a, 0.0f);
    ASSERT_TRUE(level.RunFrames(frames / 4 + 2));
    EXPECT_EQ(live(), nullptr) << "still showing after its time";
    EXPECT_FALSE(Shown(pop->text));

    // The combo stands on the road under the car, across from it, above the meter.
    CarGame::GamePanel* hud = Playing()->m_Ctrl->GamePanel;
    const engine::Rect combo =
        hud->m_CombeNum->GetGameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    const engine::Rect meter = hud->m_SpeedUpImage->GetRectTransform()->GetScreenRect();
    const engine::Vector3 car =
        level.MainCamera()->WorldToScreenPoint(level.Car()->GetTransform().GetPosition());
    EXPECT_LT(combo.YMax(), car.y);
    EXPECT_GE(combo.y, meter.YMax() - 0.5f);
    EXPECT_NEAR(combo.x + combo.width / 2.0f, car.x, 1.0f);
}

// Where the flying star and the car stand as the star sets off: heard after the HUD,
// which starts the flight.
struct CupFlightRecorder {
    const Level& level;
    engine::Vector2 star, car;
    bool seen = false;
    void OnCup() {
        CarGame::GamePanel* hud = Playing()->m_Ctrl->GamePanel;
        if (seen || !Shown(hud->m_GetTrophyImage)) return;
        seen = true;
        star = hud->m_GetTrophyImage->GetRectTransform()->anchoredPosition;
        const engine::Vector3 screen =
            level.MainCamera()->WorldToScreenPoint(level.Car()->GetTransform().GetPosition());
        EXPECT_TRUE(hud->GetGameObject().GetComponent<engine::RectTransform>()->ScreenPointToLocal(
            {screen.x, screen.y}, car));
    }
    explicit CupFlightRecorder(const Level& l) : level(l) {
        EM::OnUpdateCupNum.AddEventHandler(CarGame::Action<>::Bind(this, &CupFlightRecorder::OnCup));
    }
    ~CupFlightRecorder() {
        EM::OnUpdateCupNum.RemoveEventHandler(CarGame::Action<>::Bind(this, &CupFlightRecorder::OnCup));
    }
};

TEST(ScreenFeedback, ACollectedStarFliesFromTheCarsPlaceOnTheScreen) {
    Level level("quorrand-cup-flight", MiddleLaneChart({1500}, 2500));
    ASSERT_TRUE(level.RunUntil([&] { return level.session.root->IsBeginGame; })) << level.runner.Message();
    CupFlightRecorder flight(level);
    ASSERT_TRUE(level.RunUntil([&] { return flight.seen; })) << level.runner.Message();
    // The car shows well below the screen's centre, where a flight used to start.
    ASSERT_LT(flight.car.y, -100.0f);
    EXPECT_NEAR(flight.star.x, flight.car.x, 0.5f);
    EXPECT_NEAR(flight.star.y, flight.car.y, 0.5f);
}

TEST(ScreenFeedback, TheComboPopsBigOnlyAtItsMilestones) {
    // 205 notes a tenth of a second apart, all in the car's lane.
    std::vector<int> times;
    for (int i = 0; i < 205; ++i) times.push_back(1500 + 100 * i);
    nlohmann::json chart = nlohmann::json::array();
    for (size_t i = 0; i < times.size(); ++i) chart.push_back(Row(static_cast<int>(i) + 1, 0, times[i]));
    Level level("quorrand-combo-pop", chart);
    NoteRecorder notes;
    std::vector<int> popped;  // the combo on each frame a big pop began
    bool wasShowing = false;
    ASSERT_TRUE(level.RunUntil([&] {
        CarGame::HudPopups* popups = Popups();
        const bool showing = popups != nullptr && popups->IsComboPopShowing();
        const int combo = CarGame::GameDataMgr::Instance()->GameCombeNum();
        if (showing && (!wasShowing || popups->m_ComboPop->text != std::to_string(popped.back())))
            popped.push_back(combo);
        wasShowing = showing;
        return notes.at.size() == times.size();
    })) << level.runner.Message();
    ASSERT_EQ(CarGame::GameDataMgr::Instance()->GameCombeNum(), 205);
    EXPECT_EQ(notes.milestones, (std::vector<int>{10, 25, 50, 100, 200}));
    EXPECT_EQ(popped, notes.milestones);

    struct Case {
        int combo;
        bool milestone;
    } cases[] = {{1, false},  {9, false},   {10, true},    {11, false}, {24, false},  {25, true},
                 {50, true},  {75, false},  {99, false},   {100, true}, {150, false}, {200, true},
                 {300, true}, {1000, true}, {1001, false}, {0, false},  {-100, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CarGame::GameDataMgr::IsComboMilestone(c.combo), c.milestone) << c.combo;
}

TEST(ScreenFeedback, AHeartCostingHitFlashesTheEdgesAndShakesTheCameraBackExactlyIntoItsView) {
    // A note well after the obstacle keeps the ending (and its camera move) away.
    Level level("quorrand-heart-hit", nlohmann::json::array({Row(1, 1, 2500), Row(2, 0, 8000)}));
    HitRecorder hits;
    // Three hearts once the run is under way: the hit leaves two.
    ASSERT_TRUE(level.RunUntil([&] { return level.session.root->IsBeginGame; })) << level.runner.Message();
    CarGame::GameDataMgr::Instance()->OnChangeHeartNum(3);
    ASSERT_TRUE(level.RunUntil([&] { return CarGame::GameDataMgr::Instance()->HeartNum() == 2; }))
        << level.runner.Message();
    EXPECT_EQ(hits.fails, 0);
    CarGame::HudPopups* popups = Popups();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->m_EdgeFlash, nullptr);
    engine::Camera* camera = level.MainCamera();
    ASSERT_NE(camera, nullptr);
    auto* shake = camera->GetGameObject().GetComponent<CarGame::CameraShake>();
    ASSERT_NE(shake, nullptr);
    const CarGame::CameraCtrl& views = *level.session.root->m_CameraCtrl;
    const engine::Transform& mount = *views.m_CameraMount;

    float brightest = 0.0f, farthest = 0.0f;
    for (int i = 0; i < 12; ++i) {  // a fifth of a second
        ASSERT_TRUE(level.RunFrames(1));
        brightest = std::max(brightest, popups->m_EdgeFlash->color.a);
        const engine::Vector3 off = camera->GetTransform().GetLocalPosition();
        farthest = std::max(farthest, std::max(std::abs(off.x), std::abs(off.y)));
        EXPECT_LE(std::abs(off.x), CarGame::CameraShake::kAmplitude);
        EXPECT_LE(std::abs(off.y), CarGame::CameraShake::kAmplitude);
        // The shake is the camera's own: the view it shakes about is untouched.
        EXPECT_EQ(mount.GetPosition().x, views.m_SourcePos.x);
        EXPECT_EQ(mount.GetPosition().y, views.m_SourcePos.y);
    }
    EXPECT_GT(brightest, 0.5f) << "no red flash at the edges";
    EXPECT_GT(farthest, CarGame::CameraShake::kAmplitude / 4.0f) << "the camera did not shake";
    // A tenth of a second on, both are over and the camera is exactly in its view again.
    ASSERT_TRUE(level.RunFrames(8));
    EXPECT_EQ(popups->m_EdgeFlash->color.a, 0.0f);
    EXPECT_FALSE(shake->IsShaking());
    const engine::Vector3 lens = camera->GetTransform().GetLocalPosition();
    EXPECT_EQ(lens.x, 0.0f);
    EXPECT_EQ(lens.y, 0.0f);
    EXPECT_EQ(lens.z, 0.0f);
    EXPECT_EQ(camera->GetTransform().GetPosition().x, views.m_SourcePos.x);
    EXPECT_EQ(camera->GetTransform().GetPosition().y, views.m_SourcePos.y);
    EXPECT_EQ(camera->GetTransform().GetPosition().z, mount.GetPosition().z);
}

}  // namespace
}  // namespace sim
