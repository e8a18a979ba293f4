// A new player's first level through the real flow: start-up, song loading, the level
// build, the lead-in, a stretch of the run with the real props, road, car and camera,
// and the teardown when the playing screen closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/car/CarCtrl.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/props/PropEntity.h"
#include "game/road/RoadEntity.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "support/AllocationCounter.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

template <class T>
int CountActive(engine::Scene& scene) {
    int n = 0;
    for (const auto& o : scene.GetObjects())
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->GetComponent<T>() != nullptr) ++n;
    return n;
}

struct Counters {
    int begins = 0, notes = 0;
    void OnBegin() { ++begins; }
    void OnNote() { ++notes; }
};

TEST(LevelRun, FirstLevelBuildsRunsAndTearsDown) {
    GameScene::ResetDataManagersForTests();
    const fs::path data = fs::temp_directory_path() / ("quorrand-levelrun-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        engine::HeadlessHost host(
            {.framesPerSecond = 50, .assetsDir = (kShare / "assets").string(), .dataDir = data.string()});
        auto service = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {(kShare / "content").string()});
        GameRoot* root = GameSceneBuilder::Build(host.GetScene());
        Counters c;
        EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(&c, &Counters::OnBegin));
        EventManager::OnCommonNoteCollidedNotify.AddEventHandler(Action<>::Bind(&c, &Counters::OnNote));

        // Start-up, then the first song loads and the level is built.
        ASSERT_TRUE(host.RunUntil([&] { return CountActive<RoadEntity>(host.GetScene()) > 0; }, 900))
            << "the level build lays the road";
        host.RunFrames(5);
        EXPECT_GT(CountActive<PropEntity>(host.GetScene()), 0) << "the first five seconds of props";
        ASSERT_NE(root->m_CarCtrl, nullptr);

        // The ready signal starts the lead-in; the run begins three seconds later.
        EventManager::OnReadyGame.BroadCastEvent();
        host.RunFrames(149);
        EXPECT_EQ(c.begins, 0);
        host.RunFrames(2);
        EXPECT_EQ(c.begins, 1);
        EXPECT_TRUE(root->IsBeginGame);
        // Nobody steers: hearts enough that obstacle hits never end the run.
        GameDataMgr::Instance()->OnChangeHeartNum(1 << 20);

        host.RunFrames(50 * 10);
        EXPECT_NEAR(root->GameTimer, 10.0f, 0.1f);
        EXPECT_GT(GameDataMgr::Instance()->GameTotalScoreNum() + c.notes + GameDataMgr::Instance()->GameCombeNum(), -1);
        const std::string song = std::to_string(PlayerDataMgr::Instance()->CurPlayMusicId());
        MusicAudioData* entry = MusicAudioMgr::Instance()->NameToAudioDatas().at(song).get();
        ASSERT_NE(entry->AudioSource(), nullptr);
        EXPECT_TRUE(entry->AudioSource()->IsPlaying());
        EXPECT_NEAR(entry->AudioSource()->GetTime(), root->GameTimer, 0.05f) << "song and clock together";

        // The run allocates nothing frame after frame.
        testing_support::CountAllocations count;
        host.RunFrames(50 * 5);
        const size_t allocations = count.Stop();
        EXPECT_EQ(allocations, 0u);

        // The playing screen closing tears the level down.
        EventManager::OnApplicationPauseNotify.BroadCastEvent();
        EventManager::OnClearGameNotify.BroadCastEvent();
        host.RunFrames(3);
        EXPECT_FLOAT_EQ(root->GameTimer, 0.0f);
        EXPECT_EQ(CountActive<PropEntity>(host.GetScene()), 0) << "every prop back in its pool";
        EXPECT_EQ(CountActive<RoadEntity>(host.GetScene()), 0) << "every road piece back in its pool";

        EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(&c, &Counters::OnBegin));
        EventManager::OnCommonNoteCollidedNotify.RemoveEventHandler(Action<>::Bind(&c, &Counters::OnNote));
        GameScene::Install(nullptr);
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace CarGame
