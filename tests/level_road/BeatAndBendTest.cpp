// The road lights' and scenery's beat pulse (on the song's beats, in phase with its first
// note, with flashes on demand on top) and the world's bend following the curved
// animator's setting through a run, both as the renderer reads them from the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RoadLevel.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSettings.h"
#include "game/road/BeatPulse.h"
#include "game/road/WorldBend.h"

namespace CarGame::testing_road {
namespace {

TEST(BeatPulseTest, PeaksOnEachBeatFromTheFirstNoteAndFadesBetween) {
    struct Case {
        double clock;
        float bpm;
        double firstBeat;
        float low, high;
    } cases[] = {
        {1.0, 120.0f, 1.0, 1.0f, 1.0f},     // the first note
        {1.5, 120.0f, 1.0, 0.999f, 1.0f},   // the next beat
        {11.0, 120.0f, 1.0, 0.999f, 1.0f},  // twenty beats on
        {0.5, 120.0f, 1.0, 0.999f, 1.0f},   // before the first note, in phase with it
        {1.25, 120.0f, 1.0, 0.07f, 0.09f},  // half a beat after: e^-2.5
        {1.49, 120.0f, 1.0, 0.0f, 0.01f},   // just before the next beat
        {0.2 + 2.0 / 3.0, 90.0f, 0.2, 0.999f, 1.0f},
        {0.2 + 1.0 / 3.0, 90.0f, 0.2, 0.07f, 0.09f},
        {0.7, 100.0f, 0.1, 0.999f, 1.0f},  // 0.6 s is one beat at 100 bpm
        {1.0, 0.0f, 1.0, 0.0f, 0.0f},      // no tempo, no pulse
        {std::numeric_limits<double>::quiet_NaN(), 120.0f, 1.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float v = BeatPulse::BeatAt(c.clock, c.bpm, c.firstBeat);
        EXPECT_GE(v, c.low) << c.clock << " s at " << c.bpm << " bpm from " << c.firstBeat;
        EXPECT_LE(v, c.high) << c.clock << " s at " << c.bpm << " bpm from " << c.firstBeat;
    }
}

using BeatAndBendTest = RoadLevel;

// The fixture's song: 120 bpm, the first note at 1 s, so beats fall on every half second.
TEST_F(BeatAndBendTest, TheScenePulsesOnTheSongsBeatsAndOnAFlashOnDemand) {
    engine::RenderSettings* settings = engine::RenderSettings::Of(host.GetScene());
    ASSERT_NE(settings, nullptr);
    auto* pulse = host.GetScene().FindObjectOfType<BeatPulse>();
    ASSERT_NE(pulse, nullptr);
    // A chart whose first row is not a note: the beats follow the first note all the same.
    GameDataMgr::Instance()->OnGetCurMusicScore(
        R"([{"ID":1,"t":1,"st":300,"l":2},{"ID":2,"t":0,"st":1250,"l":3},{"ID":3,"t":0,"st":9000,"l":3}])");
    BuildLevel(3001);
    BeginRun();
    ASSERT_TRUE(root->IsBeginGame);
    EXPECT_DOUBLE_EQ(pulse->GetFirstBeat(), 1.25);

    // Over three seconds (50 frames a second): right after each beat the pulse is high,
    // in the second half of each beat it is low.
    int nearBeats = 0, betweenBeats = 0;
    for (int frame = 0; frame < 150; ++frame) {
        host.RunFrame();
        const double since = std::fmod(root->GameTimer - 1.25 + 100.0, 0.5);
        if (since < 0.021) {
            ++nearBeats;
            EXPECT_GT(settings->emissionPulse, 0.8f) << "at " << root->GameTimer;
        } else if (since > 0.25) {
            ++betweenBeats;
            EXPECT_LT(settings->emissionPulse, 0.1f) << "at " << root->GameTimer;
        }
        EXPECT_FLOAT_EQ(settings->emissionPulse, pulse->GetLevel());
    }
    EXPECT_GE(nearBeats, 5);
    EXPECT_GE(betweenBeats, 50);

    // A combo milestone's flash on top of the beat, gone within a second.
    EventManager::OnComboMilestoneNotify.BroadCastEvent(10);
    host.RunFrame();
    EXPECT_GT(settings->emissionPulse, BeatPulse::kMilestoneKick * 0.9f);
    for (int frame = 0; frame < 50; ++frame) host.RunFrame();
    EXPECT_LT(settings->emissionPulse - BeatPulse::BeatAt(root->GameTimer, kBpm, 1.25), 0.02f);

    // Out of a run only what is left of the flash shows.
    root->IsBeginGame = false;
    host.RunFrame();
    EXPECT_LT(settings->emissionPulse, 0.02f);
}

TEST_F(BeatAndBendTest, TheWorldBendsAsTheCurveSaysHoldsWhenPausedAndFlattensAtTheEnd) {
    engine::RenderSettings* settings = engine::RenderSettings::Of(host.GetScene());
    ASSERT_NE(settings, nullptr);
    auto* bend = host.GetScene().FindObjectOfType<WorldBend>();
    ASSERT_NE(bend, nullptr);
    BuildLevel(3001);  // curve setting 1: falling away and swinging right first
    host.RunFrame();
    EXPECT_EQ(settings->bendDown, 0.0f) << "flat before the run";
    BeginRun();
    for (int frame = 0; frame < 150; ++frame) host.RunFrame();
    const WorldBend::Shape shape = WorldBend::ShapeOf(1);
    EXPECT_NEAR(settings->bendDown, shape.down, shape.down * 0.01f);
    EXPECT_GT(settings->bendSide, 0.0f);
    EXPECT_LE(settings->bendSide, shape.side);
    EXPECT_EQ(settings->bendDown, bend->GetDown());

    // A pause holds the bend where it is.
    EventManager::OnApplicationPauseNotify.BroadCastEvent();
    const float side = settings->bendSide;
    for (int frame = 0; frame < 20; ++frame) host.RunFrame();
    EXPECT_EQ(settings->bendSide, side);
    EventManager::OnRegainGameNotify.BroadCastEvent();

    // The ending flattens the world within a couple of seconds.
    EventManager::OnCreateEndingNotify.BroadCastEvent();
    for (int frame = 0; frame < 150; ++frame) host.RunFrame();
    EXPECT_LT(settings->bendDown, shape.down * 0.01f);
    EXPECT_LT(std::fabs(settings->bendSide), shape.side * 0.01f);
}

}  // namespace
}  // namespace CarGame::testing_road
