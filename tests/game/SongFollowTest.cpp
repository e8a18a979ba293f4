// The chart clock on a sound card whose timing the test controls: the card's crystal off
// by some parts per million, uneven frames, a long frame, a pause. The clock must stay on
// the song the player hears, and never run backward.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Material.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/road/Move_UV.h"
#include "progress/PlayerDataMgr.h"
#include "support/LogCapture.h"

namespace CarGame {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SongFollowTest : public ::testing::Test {
protected:
    // A card and a level whose song is a quiet clip of the given length (8 kHz mono keeps
    // five minutes small). The song has the name of a save-less player's current song.
    void Build(double ppm, double songSeconds) {
        auto device = std::make_unique<engine::SimulatedAudioDevice>(
            engine::SimulatedAudioConfig{.rate = 48000, .bufferFrames = 1024, .clockErrorPpm = ppm});
        card = device.get();
        host = std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{.framesPerSecond = 60},
                                                      std::move(device));
        root = GameSceneBuilder::Build(host->GetScene());
        root->m_EndingSafetyNet = false;
        MusicAudioMgr* music = MusicAudioMgr::Instance();
        music->OnAddMusic(
            engine::AudioClip::FromSamples(
                "0", 8000, 1, std::vector<float>(static_cast<size_t>(songSeconds * 8000), 0.01f)),
            false);
        Frame(kFrame);  // the root starts
        EventManager::OnBeginGame.BroadCastEvent();
        song = music->NameToAudioDatas().at("0")->AudioSource();
    }
    void TearDown() override {
        host.reset();
        GameScene::Install(nullptr);
    }
    // One frame: real time passes on the card, the engine runs a frame of it.
    void Frame(double seconds, bool cardStalled = false) {
        card->AdvanceTime(seconds, cardStalled);
        host->GetMainLoop().RunFrame(static_cast<float>(seconds));
    }
    double Gap() const { return std::fabs(song->GetHeardTime() - root->GameTimer); }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::SimulatedAudioDevice* card = nullptr;
    GameRoot* root = nullptr;
    engine::AudioSource* song = nullptr;
};

TEST_F(SongFollowTest, AClockOffByAHundredPpmStaysWithinFiveMillisecondsOverFiveMinutes) {
    for (double ppm : {-100.0, 0.0, 100.0}) {
        Build(ppm, 302.0);
        std::uint32_t lcg = 12345;  // frames of 1/60 s +- 4 ms, seeded
        double previous = root->GameTimer, worst = 0.0;
        int frames = 0;
        while (root->GameTimer < 300.0 && frames < 20000) {
            lcg = lcg * 1664525u + 1013904223u;
            Frame(kFrame + ((lcg >> 8) / 16777216.0 - 0.5) * 0.008);
            ++frames;
            ASSERT_GE(root->GameTimer, previous)
                << ppm << " ppm, frame " << frames << ": the clock ran backward";
            previous = root->GameTimer;
            worst = std::max(worst, Gap());
        }
        EXPECT_GE(root->GameTimer, 300.0) << ppm << " ppm";
        EXPECT_LE(worst * 1000.0, 5.0) << ppm << " ppm";
        EXPECT_EQ(root->GetSongClock().GetSnaps(), 0) << ppm << " ppm";
        TearDown();
    }
}

TEST_F(SongFollowTest, AHalfSecondFrameIsCaughtUpInThatFrame) {
    Build(0.0, 30.0);
    for (int i = 0; i < 300; ++i) Frame(kFrame);
    testing_support::LogCapture log;
    Frame(0.5);  // the engine clamps it to a third of a second; the card played on
    EXPECT_NE(log.Take().find("已直接对齐"), std::string::npos) << "a snap is said in the log";
    EXPECT_LE(Gap() * 1000.0, 5.0);
    EXPECT_EQ(root->GetSongClock().GetSnaps(), 1);
    // The road (and every prop, which moves by the same step) went as far as the clock.
    EXPECT_NEAR(root->RoadDistance, GameDataMgr::Instance()->MoveSpeed() * root->GameTimer, 1e-3);
    for (int i = 0; i < 10; ++i) {
        Frame(kFrame);
        EXPECT_LE(Gap() * 1000.0, 5.0) << "frame " << i << " after the stall";
    }
}

TEST_F(SongFollowTest, APauseAndResumeLeavesTheClockOnTheSong) {
    Build(100.0, 60.0);
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int i = 0; i < 400; ++i) Frame(kFrame);
        EventManager::OnApplicationPauseNotify.BroadCastEvent();
        const double held = root->GameTimer;
        for (int i = 0; i < 45; ++i) Frame(kFrame);
        EXPECT_EQ(root->GameTimer, held) << "the clock holds while paused";
        EventManager::OnRegainGameNotify.BroadCastEvent();
        double previous = root->GameTimer;
        for (int i = 0; i < 120; ++i) {
            Frame(kFrame);
            EXPECT_LE(Gap() * 1000.0, 1.0) << "cycle " << cycle << ", frame " << i << " after the resume";
            EXPECT_GE(root->GameTimer, previous);
            previous = root->GameTimer;
        }
    }
}

// The scrolled texture of the scenery moves with the road, not with time: through a stall
// the chart clock (and so the road) catches up with the song in one frame, and the
// texture goes with it; while the run is paused both stand.
TEST_F(SongFollowTest, TheScrolledTextureFollowsTheRoadThroughAStallAndAPause) {
    Build(0.0, 30.0);
    auto material = std::make_shared<engine::Material>("Unlit");
    engine::GameObject* band = host->GetScene().CreateGameObject("Band");
    auto* uv = band->AddComponent<Move_UV>();
    uv->uv_x_Speed = 0.5f;
    uv->uv_y_Speed = -0.25f;
    uv->move_uv_material = {material};
    auto offsetIsTheRoads = [&](const char* when) {
        const engine::Vector4 st = material->GetVector(Move_UV::MainTexST);
        EXPECT_NEAR(st.z, root->RoadDistance * 0.5, 1e-4) << when;
        EXPECT_NEAR(st.w, root->RoadDistance * -0.25, 1e-4) << when;
        EXPECT_FLOAT_EQ(st.x, 1.0f) << when << ": the tiling is kept";
    };
    for (int i = 0; i < 120; ++i) Frame(kFrame);
    offsetIsTheRoads("two seconds in");
    Frame(0.5);  // the engine's frame is clamped to a third of a second; the clock snaps on
    offsetIsTheRoads("the frame that ends a stall");
    const double timeSince = host->GetScene().GetTime().GetTimeSinceStart();
    EXPECT_GT(root->RoadDistance - GameDataMgr::Instance()->MoveSpeed() * (timeSince - 2 * kFrame), 1.0)
        << "the road went further than the engine's clock: a scroll by time would lag it";

    EventManager::OnApplicationPauseNotify.BroadCastEvent();
    const engine::Vector4 paused = material->GetVector(Move_UV::MainTexST);
    for (int i = 0; i < 30; ++i) Frame(kFrame);
    EXPECT_EQ(material->GetVector(Move_UV::MainTexST), paused) << "the road stands while paused";
    EventManager::OnRegainGameNotify.BroadCastEvent();
    for (int i = 0; i < 30; ++i) Frame(kFrame);
    offsetIsTheRoads("after the resume");

    uv->m_IsPlay = false;
    const engine::Vector4 stopped = material->GetVector(Move_UV::MainTexST);
    for (int i = 0; i < 10; ++i) Frame(kFrame);
    EXPECT_EQ(material->GetVector(Move_UV::MainTexST), stopped) << "stopped";
    host->GetScene().Destroy(band);
    Frame(kFrame);
    EXPECT_EQ(material->GetVector(Move_UV::MainTexST), engine::Vector4(1.0f, 1.0f, 0.0f, 0.0f))
        << "put back when the object goes";
}

// A player's offset of 40 ms (their headphones are late): the chart runs that far behind
// the song as the engine hears it, frame after frame, on a card with its own clock.
TEST_F(SongFollowTest, ThePlayersOffsetHoldsTheChartThatFarBehindTheSong) {
    Build(100.0, 30.0);
    PlayerDataMgr::Instance()->OnInit("");  // a new player's record, which keeps the offset
    PlayerDataMgr::Instance()->OnChangeAudioOffsetMs(40);
    for (int i = 0; i < 120; ++i) Frame(kFrame);  // slewed onto the new target
    for (int i = 0; i < 600; ++i) {
        Frame(kFrame);
        ASSERT_NEAR((song->GetHeardTime() - root->GameTimer) * 1000.0, 40.0, 1.0) << "frame " << i;
    }
    PlayerDataMgr::Instance()->OnChangeAudioOffsetMs(0);
}

}  // namespace
}  // namespace CarGame
