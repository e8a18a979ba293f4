// A new player's first song through the real flow: the song loads from the built-in
// content, plays when the run begins, and after each pause and resume it sits at the
// game clock's position.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/MusicLoadingPanel.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
// Plays a song in a headless game and compares the audio source's position with the game clock
// through two rounds of pause and resume. Data managers are reset first, the host and scene come
// next, and the song must be loaded before the run is begun. From then on the test broadcasts
// begin, pause and regain through the static EventManager, advances frames, and reads the outcome
// from the song's entry and the game root.
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

TEST(SongClock, PauseAndResumeTwiceKeepTheSongAtTheClock) {
    GameScene::ResetDataManagersForTests();
    const fs::path data = fs::temp_directory_path() / ("quorrand-songclock-" + std::to_string(::getpid()));
    // A save left in a folder of the same name could start a returning player, who does not go
    // straight to a song.
    fs::remove_all(data);
    {
        engine::HeadlessHost host(
            {.framesPerSecond = 50, .assetsDir = (kShare / "assets").string(), .dataDir = data.string()});
        auto service = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {(kShare / "content").string()});
        testing::internal::CaptureStdout();
        GameRoot* root = GameSceneBuilder::Build(host.GetScene());

        // Start-up, then the first song loads (a new player goes straight to it).
        auto songLoaded = [] {
            MusicAudioMgr* m = MusicAudioMgr::Instance();
            // The score and the audio entry sit in different managers, so both are awaited; the
            // lookup with at() below throws if the entry is absent.
            return GameDataMgr::Instance()->CurPlayMusicScore().has_value() && m != nullptr &&
                   m->NameToAudioDatas().count(std::to_string(PlayerDataMgr::Instance()->CurPlayMusicId())) != 0;
        };
        ASSERT_TRUE(host.RunUntil(songLoaded, 600));
        const std::string song = std::to_string(PlayerDataMgr::Instance()->CurPlayMusicId());
        MusicAudioData* entry = MusicAudioMgr::Instance()->NameToAudioDatas().at(song).get();

        // Broadcasting begin directly skips the three-second lead-in that the ready signal would
        // start.
        EventManager::OnBeginGame.BroadCastEvent();
        for (int cycle = 0; cycle < 2; ++cycle) {
            host.RunFrames(100);
            EventManager::OnApplicationPauseNotify.BroadCastEvent();
            ASSERT_NE(entry->AudioSource(), nullptr);
            EXPECT_FALSE(entry->AudioSource()->IsPlaying());
            const float held = root->GameTimer;
            // At 50 frames per second this is 0.8 s, far beyond the 0.03 s tolerance below, so a
            // song that ran on through the pause would show.
            host.RunFrames(40);
            EXPECT_FLOAT_EQ(root->GameTimer, held) << "the clock holds while paused";
            EventManager::OnRegainGameNotify.BroadCastEvent();
            host.RunFrame();
            EXPECT_TRUE(entry->AudioSource()->IsPlaying());
            EXPECT_NEAR(entry->AudioSource()->GetTime(), root->GameTimer, 0.03f) << "resume " << cycle;
        }
        host.RunFrames(50);
        EXPECT_NEAR(entry->AudioSource()->GetTime(), root->GameTimer, 0.03f);
        testing::internal::GetCapturedStdout();
        GameScene::Install(nullptr);
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace CarGame
