// The effects in the scene, through the real game: each event of a run (a note, gold, a
// cup, a key, an obstacle that costs a heart, a door, a boost, the finish, the fatal
// hit) has particles of its own effect alive where it happened, the light pad flashes,
// the shield lasts while the car is protected, and a dense song never runs an effect
// pool dry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/fx/StageConfetti.h"
#include "game/fx/WorldFxCtrl.h"
#include "game/props/FxEntity.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;
using CarGame::GlobalEnum;
using engine::Vector3;
using Outcome = LevelRunner::Outcome;

nlohmann::json Row(int id, GlobalEnum::NoteType kind, int st, int lane = 3, int v = 0) {
    return {{"ID", id}, {"t", static_cast<int>(kind)}, {"st", st}, {"et", 0}, {"v", v}, {"b", 0}, {"l", lane},
            {"y", 0}};
}

// Where an effect was first seen with live particles, and what else the frame showed.
struct Sighting {
    float clock = -1.0f;
    Vector3 at;        // the effect's position
    Vector3 playedAt;  // the point it was played at (its position less its own offset)
    Vector3 particle;  // one of its live particles
    Vector3 carAt;     // the car then
    int particles = 0;
};

// Records, frame by frame, the first sighting of each burst by its pool name, and the
// positions the game announced for the car's own effects.
struct FxWatch {
    std::map<std::string, Sighting> seen;
    std::vector<Vector3> notePositions, goldPositions, diePositions;
    int fails = 0, ends = 0;

    void OnNote(Vector3 p) { notePositions.push_back(p); }
    void OnGold(Vector3 p) { goldPositions.push_back(p); }
    void OnDie(Vector3 p) { diePositions.push_back(p); }
    void OnFail() { ++fails; }
    void OnEnd() { ++ends; }
    FxWatch() {
        EM::OnCommonNoteNotify.AddEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnNote));
        EM::OnGoldNotify.AddEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnGold));
        EM::OnDieFxNotify.AddEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnDie));
        EM::OnGameFail.AddEventHandler(CarGame::Action<>::Bind(this, &FxWatch::OnFail));
        EM::OnEndGame.AddEventHandler(CarGame::Action<>::Bind(this, &FxWatch::OnEnd));
    }
    ~FxWatch() {
        EM::OnCommonNoteNotify.RemoveEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnNote));
        EM::OnGoldNotify.RemoveEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnGold));
        EM::OnDieFxNotify.RemoveEventHandler(CarGame::Action<Vector3>::Bind(this, &FxWatch::OnDie));
        EM::OnGameFail.RemoveEventHandler(CarGame::Action<>::Bind(this, &FxWatch::OnFail));
        EM::OnEndGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &FxWatch::OnEnd));
    }

    void Look(SimSession& s) {
        const CarGame::CarEntity* car = s.root->m_CarCtrl->m_CurCarEntify;
        for (const auto& o : s.host.GetScene().GetObjects()) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
            const auto* fx = o->GetComponent<CarGame::FxEntity>();
            if (fx == nullptr || fx->m_Par == nullptr || fx->m_Par->GetParticleCount() == 0) continue;
            Sighting& first = seen[o->GetName()];
            if (first.clock >= 0.0f) continue;
            first.clock = static_cast<float>(s.root->GameTimer);
            first.at = fx->m_Par->GetTransform().GetPosition();
            first.playedAt = first.at - fx->m_Offset;
            first.particle = fx->m_Par->GetParticles()[0].position;
            first.particles = fx->m_Par->GetParticleCount();
            if (car != nullptr) first.carAt = car->GetTransform().GetPosition();
        }
    }
};

struct WorldFx : ::testing::Test {
    TempFolder folder{"quorrand-sim-worldfx"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    FxWatch watch;
    RunReport report;

    static constexpr float kFailScreenSeconds = 4.0f;

    // Plays the chart as a new player's first song with nobody steering (the car keeps
    // the middle lane), hearts set when the run begins; eachFrame runs after every frame.
    // With stayOnFail a fail ends the play kFailScreenSeconds later, nothing pressed.
    Outcome Play(const nlohmann::json& chart, int hearts,
                 const std::function<void(SimSession&)>& eachFrame = {}, bool stayOnFail = false) {
        WriteContentWithChart(content, chart);
        SimSession s(data, content);
        LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), SimOptions{}, nullptr);
        bool heartsSet = false;
        long long failFrames = std::numeric_limits<long long>::max();
        for (long long i = 0, n = static_cast<long long>(60.0 / s.host.GetFrameTime()); i < n; ++i) {
            // After a fail the fail screen stays up, as while a player makes up their mind.
            if (watch.fails > 0 && stayOnFail) {
                if (i > failFrames) return Outcome::TimedOut;
                failFrames = std::min(failFrames,
                                      i + static_cast<long long>(kFailScreenSeconds / s.host.GetFrameTime()));
            } else if (std::optional<Outcome> outcome = runner.BeforeFrame()) {
                report = runner.Report();
                return *outcome;
            }
            s.host.RunFrame();
            if (s.root->IsBeginGame && !heartsSet) {
                CarGame::GameDataMgr::Instance()->OnChangeHeartNum(hearts);
                heartsSet = true;
            }
            watch.Look(s);
            if (eachFrame) eachFrame(s);
        }
        report = runner.Report();
        return Outcome::TimedOut;
    }
};

TEST_F(WorldFx, EveryEventOfARunPlaysItsEffectWhereItHappened) {
    using K = GlobalEnum::NoteType;
    const nlohmann::json chart = {Row(1, K::CommonNote, 1000),   Row(2, K::Gold, 2000),
                                  Row(3, K::Cup, 3000),          Row(4, K::Keys, 4000),
                                  Row(5, K::RedObstacles, 5000), Row(6, K::SpeedUp, 7000, 3, 20)};
    // The light pad, the shield and the speed lines, frame by frame.
    float padSeenAt = -1.0f, padCarDistance = 1e9f;
    float shieldFrom = -1.0f, shieldUntil = -1.0f, shieldCarDistance = 1e9f;
    float streaksFrom = -1.0f, streaksUntil = -1.0f;
    float confettiAt = -1.0f, confettiAhead = 0.0f;
    int confettiParticles = 0;
    auto eachFrame = [&](SimSession& s) {
        const CarGame::WorldFxCtrl* fx = CarGame::WorldFxCtrl::Current();
        const CarGame::CarEntity* car = s.root->m_CarCtrl->m_CurCarEntify;
        ASSERT_NE(fx, nullptr);
        if (car == nullptr) return;
        const float clock = static_cast<float>(s.root->GameTimer);
        const Vector3 carAt = car->GetTransform().GetPosition();
        if (fx->m_LightPad->ActiveInHierarchy() && padSeenAt < 0.0f) {
            padSeenAt = clock;
            padCarDistance = Vector3::Distance(fx->m_LightPad->GetTransform().GetPosition(), carAt);
        }
        if (fx->m_Shield->ActiveInHierarchy()) {
            if (shieldFrom < 0.0f) shieldFrom = clock;
            shieldUntil = clock;
            shieldCarDistance = Vector3::Distance(fx->m_Shield->GetTransform().GetPosition(), carAt);
            // Switched on after this frame's particle step: its bubble is out from the next.
            if (clock > shieldFrom) {
                EXPECT_GT(fx->m_Shield->GetComponent<engine::ParticleSystem>()->GetParticleCount(), 0);
            }
        }
        if (fx->m_Streaks[0]->IsEmitting()) {
            if (streaksFrom < 0.0f) streaksFrom = clock;
            streaksUntil = clock;
        }
        for (engine::GameObject* fireworks : s.root->m_CarCtrl->m_Fireworks) {
            const auto* confetti = fireworks->GetComponent<CarGame::StageConfetti>();
            if (confetti == nullptr || !fireworks->ActiveInHierarchy() || confettiAt >= 0.0f) continue;
            int n = 0;
            std::vector<engine::ParticleSystem*> systems;
            fireworks->GetComponentsInChildren<engine::ParticleSystem>(systems);
            for (const engine::ParticleSystem* ps : systems) n += ps->GetParticleCount();
            if (n == 0) continue;
            confettiAt = clock;
            confettiParticles = n;
            confettiAhead = fireworks->GetTransform().GetPosition().x - carAt.x;
        }
    };
    ASSERT_EQ(Play(chart, 5, eachFrame), Outcome::Settled);
    EXPECT_EQ(report.result, "completed");
    EXPECT_EQ(watch.fails, 0);

    // The car's own bursts stand where the car announced them.
    ASSERT_EQ(watch.notePositions.size(), 1u);
    ASSERT_EQ(watch.goldPositions.size(), 1u);
    struct Case {
        const char* name;
        float at;                 // the row's moment, seconds
        const Vector3* expected;  // the announced place, or null: at the car
    };
    const Case cases[] = {{"CommonNoteFx", 1.0f, &watch.notePositions[0]},
                          {"GoldFx", 2.0f, &watch.goldPositions[0]},
                          {"CupFx", 3.0f, nullptr},
                          {"KeyFx", 4.0f, nullptr},
                          {"ObstacleFx", 5.0f, nullptr},
                          {"DoorFx", 7.0f, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sighting& s = watch.seen[c.name];
        ASSERT_GE(s.clock, 0.0f) << "never seen with live particles";
        EXPECT_NEAR(s.clock, c.at, 0.1f) << "as the car met the prop";
        EXPECT_GT(s.particles, 0);
        EXPECT_LT(Vector3::Distance(s.particle, s.at), 1.5f) << "its particles come out where it plays";
        EXPECT_GT(s.at.y, 0.2f) << "above the road, not half under it";
        if (c.expected != nullptr) {
            EXPECT_LT(Vector3::Distance(s.playedAt, *c.expected), 1e-3f);
        } else {
            // Where the car met the prop: at its nose, in its lane.
            EXPECT_NEAR(s.at.x, s.carAt.x, 1.0f);
            EXPECT_NEAR(s.at.z, s.carAt.z, 0.3f);
        }
    }
    EXPECT_GT(watch.seen["DoorFx"].at.y, 0.5f) << "the door's number bursts, up on the door";
    EXPECT_EQ(watch.seen.count("DieFx"), 0u) << "no wreck without a fatal hit";

    EXPECT_NEAR(padSeenAt, 1.0f, 0.1f) << "the light pad flashes on the note";
    EXPECT_LT(padCarDistance, 2.0f) << "under the car";
    EXPECT_NEAR(shieldFrom, 5.0f, 0.1f) << "the shield goes up with the hit";
    EXPECT_NEAR(shieldUntil - shieldFrom, 1.0f, 0.1f) << "and stays as long as the car is protected";
    EXPECT_LT(shieldCarDistance, 1.5f) << "around the car";
    EXPECT_NEAR(streaksFrom, 7.0f, 0.1f) << "the speed-up door streaks the road";
    EXPECT_NEAR(streaksUntil - streaksFrom, CarGame::WorldFxCtrl::kDoorStreakSeconds, 0.1f);
    EXPECT_EQ(watch.ends, 1);
    EXPECT_GT(confettiAt, 7.0f) << "the finish celebrates over the stage";
    EXPECT_GT(confettiParticles, 0);
    EXPECT_GT(confettiAhead, 0.0f) << "ahead of the car, over the stage";
}

TEST_F(WorldFx, TheFatalHitWrecksTheCarAndLeavesTheObstacleStanding) {
    using K = GlobalEnum::NoteType;
    const nlohmann::json chart = {Row(1, K::RedObstacles, 2000), Row(2, K::CommonNote, 6000)};
    // Seconds since the fail, frame by frame, while the wreck is still playing.
    float sinceFail = -1.0f, wreckAliveAfterFail = 0.0f;
    auto eachFrame = [&](SimSession& s) {
        if (watch.fails == 0) return;
        sinceFail = sinceFail < 0.0f ? 0.0f : sinceFail + s.host.GetFrameTime();
        for (const auto& o : s.host.GetScene().GetObjects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->GetName() == "DieFx")
                wreckAliveAfterFail = sinceFail;
    };
    Play(chart, 1, eachFrame, /*stayOnFail=*/true);
    EXPECT_EQ(watch.fails, 1);
    ASSERT_EQ(watch.diePositions.size(), 1u);
    const Sighting& wreck = watch.seen["DieFx"];
    ASSERT_GE(wreck.clock, 0.0f) << "the wreck plays";
    EXPECT_LT(Vector3::Distance(wreck.playedAt, watch.diePositions[0]), 1e-3f) << "on the car";
    EXPECT_GT(wreck.at.y, watch.diePositions[0].y) << "on its body, above the road";
    EXPECT_GT(wreckAliveAfterFail, 2.0f) << "and goes on in the scene behind the fail screen";
    EXPECT_EQ(watch.seen.count("ObstacleFx"), 0u) << "the fatal obstacle is not broken";
}

}  // namespace
}  // namespace sim
