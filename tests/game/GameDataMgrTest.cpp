// Level state: tables and their failures, chart timing, counters and their events.
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

// Runs GameDataMgr inside a built game scene and checks its tables, chart arithmetic and counters.
// Setup resets the data managers, builds the scene and only then fetches the manager, so state
// from an earlier test does not leak in. The tests feed it JSON text and music data, and set the
// speed factor and clock directly on GameRoot. Results come back through getters, captured stdout
// and broadcast events.
class GameDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        root = GameSceneBuilder::Build(host.GetScene());
        data = GameDataMgr::Instance();
    }
    void TearDown() override { GameScene::Install(nullptr); }
    void SetBpm(float bpm) {
        MusicData m;
        m.bpm = bpm;
        data->SetCurPlayMusicData(m);
    }
    engine::HeadlessHost host;
    GameRoot* root = nullptr;
    GameDataMgr* data = nullptr;
};

TEST_F(GameDataMgrTest, MoveSpeedFollowsTheBeatLength) {
    struct Case {
        // Speed is the factor times the beat length in seconds: at 120 bpm a beat lasts 0.5 s, so
        // 10 gives 5. A bpm of zero or less counts as 120, and a factor of zero or less gives 120
        // here.
        float bpm, factor, speed;
    } cases[] = {{120, 10, 5}, {60, 10, 10}, {0, 10, 5}, {-5, 10, 5}, {120, 0, 120}, {120, -2, 120}};
    for (auto& c : cases) {
        SetBpm(c.bpm);
        root->PropMoveSpeed = c.factor;
        EXPECT_FLOAT_EQ(data->MoveSpeed(), c.speed) << c.bpm << " bpm x " << c.factor;
    }
}

TEST_F(GameDataMgrTest, ChartMomentsAndDistancesConvertAtTheClock) {
    SetBpm(120);
    root->PropMoveSpeed = 10;  // 5 units per second
    root->GameTimer = 1.0f;
    constexpr float kBeat = GameDataMgr::kBeatPosX;
    // The row is due 0.5 s after the clock, and at 5 units per second that is 2.5 units beyond
    // kBeat.
    EXPECT_FLOAT_EQ(data->GetPosX(1500), 2.5f + kBeat);
    EXPECT_FLOAT_EQ(data->GetPosX(1000), kBeat) << "a row due now stands where the car meets it";
    EXPECT_LT(data->GetPosX(500), kBeat);
    EXPECT_EQ(data->GetFrameTime(2.5f + kBeat), 1500);
    // 2.4995 / 5 is 0.4999 s, which with the clock at 1 s makes 1499.9 ms, cut to 1499.
    EXPECT_EQ(data->GetFrameTime(2.4995f + kBeat), 1499) << "truncated toward zero";
    // The 1 ms tolerance is needed because a tiny float error just below a whole number is
    // truncated down.
    for (int ms : {0, 1000, 1234, 60000}) EXPECT_NEAR(data->GetFrameTime(data->GetPosX(ms)), ms, 1);
}

TEST_F(GameDataMgrTest, TablesKeepOrDropOnEmptyOrBrokenText) {
    data->OnInitSceneData(R"([{"id":3001,"road_id":3101}])");
    data->OnInitPropTableList(R"([{"id":2001,"t":[1]}])");
    ASSERT_NE(data->OnGetSceneTableById(3001), nullptr);
    ASSERT_NE(data->GetPropTableById(2001), nullptr);

    for (const char* bad : {"", "[{\"id\":"}) {
        testing::internal::CaptureStdout();
        data->OnInitSceneData(bad);
        data->OnInitPropTableList(bad);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("场景资源数据获取失败"), std::string::npos);
        EXPECT_NE(out.find("道具数据出错"), std::string::npos);
        EXPECT_NE(data->OnGetSceneTableById(3001), nullptr) << "the scene table is kept";
        EXPECT_FALSE(data->PropTableList().has_value()) << "the prop table becomes none";
        EXPECT_EQ(data->GetPropTableById(2001), nullptr);
        // The bad text has just cleared the prop table, so it is loaded again to give the next
        // round something to lose. The scene table needs no reload.
        data->OnInitPropTableList(R"([{"id":2001,"t":[1]}])");
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(data->OnGetSceneTableById(42), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("id42的场景表中不存在。"), std::string::npos);

    data->OnGetCurMusicScore(R"([{"ID":1,"t":0,"st":500},{"ID":2,"t":3,"st":900}])");
    ASSERT_NE(data->LastMusicScore(), nullptr);
    EXPECT_EQ(data->LastMusicScore()->ID, 2);
    data->OnGetCurMusicScore("");
    EXPECT_EQ(data->LastMusicScore(), nullptr);
}

TEST_F(GameDataMgrTest, SceneryAlternatesAfterTheGuide) {
    data->OnInitSceneResData(R"([{"id":3001},{"id":3002}])");
    PlayerDataMgr::Instance()->OnInit("");  // a new player: guide not done
    testing::internal::CaptureStdout();
    std::vector<int> picked;
    // Until the guide is done, picks stay on the first row. Afterwards they alternate starting
    // from the second, giving 3002, 3001, 3002.
    for (int n = 0; n < 2; ++n) picked.push_back(data->OnGetSceneResTable()->id);
    PlayerDataMgr::Instance()->OnChangeGuideState();
    for (int n = 0; n < 3; ++n) picked.push_back(data->OnGetSceneResTable()->id);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(picked, (std::vector<int>{3001, 3001, 3002, 3001, 3002}));

    data->OnInitSceneResData(R"([{"id":3001}])");
    testing::internal::CaptureStdout();
    data->OnGetSceneResTable();                               // position 0
    // The position moves on to 1 even though the list has one row, so the pick logs a failure and
    // returns null instead of wrapping.
    const SceneResTable* none = data->OnGetSceneResTable();  // position 1 of a one-row list
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(out.find("随机场景数据失败"), std::string::npos);
}

struct EventCounter {
    int score = 0, color = 0;
    void OnScore() { ++score; }
    void OnColor() { ++color; }
};

TEST_F(GameDataMgrTest, CountersStoreAndBroadcast) {
    EventCounter c;
    auto score = Action<>::Bind(&c, &EventCounter::OnScore);
    auto color = Action<>::Bind(&c, &EventCounter::OnColor);
    EventManager::OnUpdateGameTotalScore.AddEventHandler(score);
    EventManager::OnChangeColorNotify.AddEventHandler(color);

    EXPECT_EQ(data->HeartNum(), 1);
    EXPECT_EQ(data->CarSpeed(), 100);
    data->OnChangeGameTotalScoreNum(-40);
    EXPECT_EQ(data->GameTotalScoreNum(), 0);
    EXPECT_EQ(c.score, 1) << "a clamped score still broadcasts";

    // Three changes end on index 0, with one broadcast for each.
    for (int n = 0; n < 3; ++n) data->OnChangeColorIndex();
    EXPECT_EQ(data->ChangeColorIndex(), 0);
    EXPECT_EQ(c.color, 3);

    std::vector<int> ready;
    for (int n = 0; n < 4; ++n) {
        data->OnChangeReadyGameNum();
        ready.push_back(data->ReadyGameNum());
    }
    // The count wraps from 3 to 1 and does not pass through 0.
    EXPECT_EQ(ready, (std::vector<int>{1, 2, 3, 1}));

    data->OnAddGoldNum(7);
    data->OnAddGoldNum(2);
    EXPECT_EQ(data->GoldNum(), 2) << "stores, does not add";

    // The events outlive this test while c is a local, so handlers left in place would point at a
    // dead object. Removal takes the same Action values that were added.
    EventManager::OnUpdateGameTotalScore.RemoveEventHandler(score);
    EventManager::OnChangeColorNotify.RemoveEventHandler(color);
}

}  // namespace
}  // namespace CarGame
