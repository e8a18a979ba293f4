// How a level reaches its end through the real game: an ending met in the air, a chart
// out of time order, a chart with no rows, props the car left behind when it meets the
// ending, and the flow's own guarantee for a level whose ending is never met.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshFilter.h"
#include "game/camera/CameraCtrl.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "game/road/RoadCtrl.h"
#include "game/road/ending/EndRoadEntity.h"
#include "game/road/ending/StageEntity.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;
using Outcome = LevelRunner::Outcome;

nlohmann::json Row(int id, int t, int st, int lane = 3, int et = 0) {
    return {{"ID", id}, {"t", t}, {"st", st}, {"et", et}, {"v", 0}, {"b", 0}, {"l", lane}, {"y", 0}};
}

constexpr int kNote = 0;
constexpr int kPlatform = 2;
constexpr int kChangeCarDoor = 6;

template <class T>
std::vector<T*> Active(engine::Scene& scene) {
    std::vector<T*> out;
    for (const auto& o : scene.GetObjects())
        if (!o->IsDestroyed() && o->ActiveInHierarchy())
            if (T* c = o->GetComponent<T>()) out.push_back(c);
    return out;
}

// The ending's five platforms now on the road.
std::vector<CarGame::PropEntity*> EndingPlatforms(engine::Scene& scene) {
    std::vector<CarGame::PropEntity*> out;
    for (CarGame::PropEntity* p : Active<CarGame::PropEntity>(scene))
        if (p->Id > CarGame::PropEntity::LastChartId()) out.push_back(p);
    return out;
}

// What happened on the way to the end, with the game clock of each.
struct EndingFacts {
    float stageAt = -1.0f;  // the final jump began
    int endGames = 0;
    int skinChanges = 0;
};

struct EndingLog {
    CarGame::GameRoot& root;
    EndingFacts& facts;
    std::function<void()> onStage;  // runs when the final jump begins
    void OnStage() {
        facts.stageAt = root.GameTimer;
        if (onStage) onStage();
    }
    void OnEnd() { ++facts.endGames; }
    void OnSkin(int) { ++facts.skinChanges; }
    EndingLog(CarGame::GameRoot& r, EndingFacts& f) : root(r), facts(f) {
        EM::OnCreateStageNotify.AddEventHandler(CarGame::Action<>::Bind(this, &EndingLog::OnStage));
        EM::OnEndGame.AddEventHandler(CarGame::Action<>::Bind(this, &EndingLog::OnEnd));
        EM::OnChangeCarSkinNotify.AddEventHandler(CarGame::Action<int>::Bind(this, &EndingLog::OnSkin));
    }
    ~EndingLog() {
        EM::OnCreateStageNotify.RemoveEventHandler(CarGame::Action<>::Bind(this, &EndingLog::OnStage));
        EM::OnEndGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &EndingLog::OnEnd));
        EM::OnChangeCarSkinNotify.RemoveEventHandler(CarGame::Action<int>::Bind(this, &EndingLog::OnSkin));
    }
};

struct LevelEnding : ::testing::Test {
    TempFolder folder{"quorrand-sim-ending"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";

    // Plays the chart as a new player's first song, the runner stepping before each frame,
    // with the flow's end guarantee on or off; eachFrame runs after every frame. Gives up
    // after maxSeconds of simulated time.
    Outcome Play(const nlohmann::json& chart, bool safetyNet, const SimOptions& options = {},
                 const SteerScript* steer = nullptr, const std::function<void(SimSession&)>& eachFrame = {},
                 const std::function<void(SimSession&, EndingLog&)>& atStart = {}, double maxSeconds = 60.0) {
        WriteContentWithChart(content, chart);
        SimSession s(data, content);
        s.root->m_EndingSafetyNet = safetyNet;
        EndingLog endLog(*s.root, log);
        if (atStart) atStart(s, endLog);
        LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), options, steer);
        const long long frames = static_cast<long long>(maxSeconds / s.host.GetFrameTime());
        for (long long i = 0; i < frames; ++i) {
            if (std::optional<Outcome> outcome = runner.BeforeFrame()) {
                report = runner.Report();
                return *outcome;
            }
            s.host.RunFrame();
            if (eachFrame) eachFrame(s);
        }
        report = runner.Report();
        return Outcome::TimedOut;
    }

    RunReport report;
    EndingFacts log;
};

TEST_F(LevelEnding, AFlightOverTheEndingComesDownOntoIt) {
    // A platform whose flight (2 s to 14 s) spans the ending at 6 s: the car is at the
    // flight's full height when the ending's platforms pass under it.
    const nlohmann::json chart = {Row(1, kPlatform, 2000, 3, 14000), Row(2, kNote, 6000)};
    ASSERT_EQ(Play(chart, /*safetyNet=*/false), Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_GT(log.stageAt, 6.0f);
    EXPECT_LT(log.stageAt, 7.0f) << "the final jump begins where the ending is, not after the flight";
    EXPECT_EQ(log.endGames, 1);
}

TEST_F(LevelEnding, AnEmptyChartReachesTheSettlement) {
    ASSERT_EQ(Play(nlohmann::json::array(), /*safetyNet=*/false), Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_EQ(log.endGames, 1);
    EXPECT_LT(log.stageAt, 1.0f) << "the ending stands at the start of the road";
}

TEST_F(LevelEnding, PlatformsRunOutAndStageFollowTheLatestRowOfAChartOutOfOrder) {
    // The chart's last row (ID 3) is not its latest: the ending belongs after 9 s.
    const nlohmann::json chart = {Row(1, kNote, 2000), Row(2, kNote, 9000), Row(3, kNote, 3000)};
    float platformX = 0.0f, firstPieceX = 0.0f, stageX = 0.0f;
    int platforms = 0, stages = 0;
    auto atStart = [&](SimSession& s, EndingLog& endLog) {
        endLog.onStage = [&, scene = &s.host.GetScene()] {
            std::vector<CarGame::PropEntity*> ps = EndingPlatforms(*scene);
            platforms = static_cast<int>(ps.size());
            if (!ps.empty()) platformX = ps.front()->GetTransform().GetPosition().x;
            firstPieceX = std::numeric_limits<float>::max();
            for (CarGame::EndRoadEntity* piece : Active<CarGame::EndRoadEntity>(*scene))
                firstPieceX = std::min(firstPieceX, piece->GetTransform().GetPosition().x);
            std::vector<CarGame::StageEntity*> st = Active<CarGame::StageEntity>(*scene);
            stages = static_cast<int>(st.size());
            if (!st.empty()) stageX = st.front()->GetTransform().GetPosition().x;
        };
    };
    ASSERT_EQ(Play(chart, /*safetyNet=*/false, {}, nullptr, {}, atStart), Outcome::Settled);
    EXPECT_GT(log.stageAt, 9.0f);
    ASSERT_EQ(platforms, 5);
    ASSERT_EQ(stages, 1);
    // Platforms stand their own length past their row; the run-out 7 and the stage 375
    // past the same moment.
    const float rowX = platformX - CarGame::GameConfig::DivingPlatformLen;
    EXPECT_NEAR(firstPieceX - rowX, 7.0f, 0.05f);
    EXPECT_NEAR(stageX - rowX, 375.0f, 0.05f);
}

TEST_F(LevelEnding, PropsTheCarLeftBehindDoNotReactToTheEnding) {
    // A car-change door and a note at the last moment, in the middle; the car keeps to
    // lane 5 and passes both, then meets the ending's lane-5 platform.
    const nlohmann::json chart = {Row(1, kChangeCarDoor, 5000), Row(2, kNote, 5000)};
    SteerScript lane5;
    std::string error;
    ASSERT_TRUE(SteerScript::Parse("0 5\n", lane5, error)) << error;
    ASSERT_EQ(Play(chart, /*safetyNet=*/false, {}, &lane5), Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_EQ(log.skinChanges, 0) << "no body swap during the final jump";
    EXPECT_EQ(report.notes, 0) << "the passed note stays missed";
    EXPECT_EQ(log.endGames, 1);
}

TEST_F(LevelEnding, ALevelWhoseEndingIsNeverMetIsEndedByTheFlowOnceItIsOverdue) {
    // The ending's platforms are taken off the road as soon as they are laid: nothing in
    // the level can begin the final jump.
    const nlohmann::json chart = {Row(1, kNote, 2000), Row(2, kNote, 4000)};
    auto takeAwayTheEnding = [](SimSession& s) {
        for (CarGame::PropEntity* p : EndingPlatforms(s.host.GetScene())) p->DestroyObj();
    };
    float deadline = 0.0f, expected = 0.0f;
    auto readDeadline = [&](SimSession& s) {
        if (deadline == 0.0f && s.root->IsBeginGame) {
            deadline = s.root->EndingDeadline();
            // The latest row at 4 s, the ending's length at the song's speed, the margin.
            const CarGame::GameDataMgr* level = CarGame::GameDataMgr::Instance();
            expected = 4.0f + level->EndRoadLength() / level->MoveSpeed() +
                       CarGame::GameRoot::kEndingSafetyMarginSeconds;
        }
        takeAwayTheEnding(s);
    };

    // Without the net the level runs on.
    EXPECT_EQ(Play(chart, /*safetyNet=*/false, {}, nullptr, readDeadline, {}, 60.0), Outcome::TimedOut);
    EXPECT_EQ(log.endGames, 0);
    EXPECT_LT(log.stageAt, 0.0f);
    EXPECT_FLOAT_EQ(deadline, expected);
    ASSERT_LT(deadline + 5.0f, 60.0f) << "the run without the net went well past it";

    log = {};
    testing::internal::CaptureStdout();
    const Outcome withNet = Play(chart, /*safetyNet=*/true, {}, nullptr, takeAwayTheEnding);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(withNet, Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_EQ(log.endGames, 1);
    EXPECT_GT(log.stageAt, deadline) << "not before the ending was due";
    EXPECT_LT(log.stageAt, deadline + 0.05f) << "the frame it became overdue";
    EXPECT_NE(out.find("<color=#ff0000ff>Quorrand debug: 时钟"), std::string::npos) << "a red line says why";
    EXPECT_NE(out.find("终跳仍未开始"), std::string::npos);

    // With no car left to jump, the level ends where it stands.
    log = {};
    auto noCarNoEnding = [&](SimSession& s) {
        takeAwayTheEnding(s);
        if (s.root->IsBeginGame && s.root->m_CarCtrl->m_CurCarEntify != nullptr)
            s.root->m_CarCtrl->OnDestroyObj(CarGame::Action<>{});
    };
    ASSERT_EQ(Play(chart, /*safetyNet=*/true, {}, nullptr, noCarNoEnding), Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_EQ(log.endGames, 1);
}

TEST_F(LevelEnding, TheNetStaysOutOfALevelThatEndsByItself) {
    testing::internal::CaptureStdout();
    const Outcome outcome = Play(nlohmann::json::array({Row(1, kNote, 2000)}), /*safetyNet=*/true);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(outcome, Outcome::Settled);
    EXPECT_LT(log.stageAt, 3.0f);
    EXPECT_EQ(out.find("终跳仍未开始"), std::string::npos);
}

// Where the first song's finish comes to rest: the car lands on the stage's deck, and the
// finishing camera (its numbers as the game keeps them) frames the stage's gate whole in
// a 9:21, a 1:2 and a 3:4 screen: no post or beam cut by the picture's edges, so the view
// does not look out from inside the gate.
TEST_F(LevelEnding, TheFirstSongsFinishLandsOnTheDeckWithTheGateWholeInView) {
    std::ifstream file(kShare / "content" / "charts" / "1.json");
    const nlohmann::json chart = nlohmann::json::parse(file);
    std::vector<engine::Vector3> gate;
    float carX = 0.0f, deckBack = 0.0f, deckFront = 0.0f;
    engine::CameraView view;
    bool landed = false;
    auto atLanding = [&](SimSession& s) {
        if (log.endGames != 1 || landed) return;
        landed = true;
        engine::Scene& scene = s.host.GetScene();
        const std::vector<CarGame::StageEntity*> stages = Active<CarGame::StageEntity>(scene);
        if (stages.size() != 1) return;
        // What stands at the gate's end of the stage (past 9 ahead of its middle, above the
        // deck and its trims), and the deck's extent along the road.
        const engine::Transform& stage = stages[0]->GetTransform();
        std::vector<engine::MeshFilter*> filters;
        stage.GetGameObject().GetComponentsInChildren<engine::MeshFilter>(filters, true);
        bool first = true;
        for (const engine::MeshFilter* f : filters)
            for (const engine::Vector3& local : f->sharedMesh->vertices) {
                const engine::Vector3 v = f->GetTransform().TransformPoint(local);
                if (v.y > 0.3f && v.x - stage.GetPosition().x > 9.0f) gate.push_back(v);
                if (f->GetGameObject().GetName() != "StageDeck") continue;
                deckBack = first ? v.x : std::min(deckBack, v.x);
                deckFront = first ? v.x : std::max(deckFront, v.x);
                first = false;
            }
        carX = s.root->m_CarCtrl->m_CurCarEntify->GetTransform().GetPosition().x;
        const engine::Camera* camera = s.root->m_CameraCtrl->MainCamera;
        view.position = camera->GetTransform().GetPosition();
        view.rotation = camera->GetTransform().GetRotation();
        view.fieldOfView = camera->fieldOfView;
    };
    SimOptions autoplay;
    autoplay.autoplay = true;
    ASSERT_EQ(Play(chart, /*safetyNet=*/false, autoplay, nullptr, atLanding, {}, 200.0), Outcome::Settled);
    ASSERT_EQ(log.endGames, 1);
    ASSERT_FALSE(gate.empty()) << "no stage, or nothing at its far end";
    EXPECT_GT(carX, deckBack + 1.0f) << "the car lands on the deck, not on the road before it";
    EXPECT_LT(carX, deckFront);
    for (float aspect : {9.0f / 21.0f, 0.5f, 0.75f}) {
        SCOPED_TRACE(aspect);
        view.aspect = aspect;
        float left = 1.0f, right = 0.0f, top = 0.0f, bottom = 1.0f;
        for (const engine::Vector3& v : gate) {
            const engine::Vector3 p = engine::CameraMath::WorldToViewport(view, v);
            ASSERT_GT(p.z, 0.0f) << "the gate is ahead of the camera";
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        EXPECT_GT(left, 0.0f);
        EXPECT_LT(right, 1.0f);
        EXPECT_GT(bottom, 0.0f);
        EXPECT_LT(top, 1.0f);
    }
}

}  // namespace
}  // namespace sim
