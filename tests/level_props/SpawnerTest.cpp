// The spawner: where props stand, which rows each placing pass places, the ending laid
// out once per level, charts and tables that arrive broken, and exhausted pools.
#include <algorithm>
#include <map>

#include "game/props/DivingPlatformPropEntity.h"
#include "game/props/PropLanes.h"
#include "level_props/PropsFixture.h"
#include "support/AllocationCounter.h"

namespace CarGame::testing_props {
namespace {

using NT = GlobalEnum::NoteType;
// Row takes the kind as a plain int, so named kinds are converted here; several tests below pass
// the bare number instead.
constexpr int T(NT t) {
    return static_cast<int>(t);
}

// The tests drive the spawner in two ways. Some call MakeSpawner and hand single rows to
// CreateProp_, which skips the planning and the passes. The others go through BuildLevel, then
// Begin and RunFrames, so rows arrive by the clock at 50 frames a second.
class SpawnerTest : public PropsFixture {};

// Rows go straight to CreateProp_ at clock 0, so the expected place depends on the row alone.
// Platforms are expected 3 units further on than the other kinds, at 23 instead of 20.
TEST_F(SpawnerTest, PropsStandAtTheirRowsPositionLaneAndSize) {
    MakeSpawner();
    struct Case {
        NT type;
        int lane;
        float x, y, z, scale, reach;
    } cases[] = {
        // 10 units a second: 2000 ms is 20 units beyond where the car meets a prop
        // (GameDataMgr::kBeatPosX) at clock 0.
        {NT::CommonNote, 1, 20, 0, -1.2f, 1, 0.5f},
        {NT::CommonNote, 2, 20, 0, -0.6f, 1, 0.5f},
        {NT::RedObstacles, 3, 20, 0, 0, 1, 0.5f},
        {NT::Cup, 4, 20, 0, 0.6f, 1, 0.5f},
        {NT::Gold, 5, 20, 0, 1.2f, 1, 0.5f},
        {NT::Keys, 7, 20, 0, 0, 1, 0.5f},
        {NT::DivingPlatform, 1, 23, 0, -1.6f, 1, 0.5f},
        {NT::DivingPlatform, 4, 23, 0, 0.8f, 1, 0.5f},
        {NT::OneChangeCar, 5, 20, 0, 0, 1, 0.5f},
        {NT::OneChangeCarColor, 1, 20, 0, 0, 1, 0.5f},
        {NT::SpeedUp, 1, 20, 0, -1, 1, 0.8f},
        {NT::SlowDown, 2, 20, 0, -1, 1, 0.8f},
        {NT::SpeedUpMultiply, 3, 20, 0, 0, 2, 0.8f},
        {NT::SlowDownDivide, 4, 20, 0, 1, 1, 0.8f},
        {NT::TwoChangeCar, 5, 20, 0, 1, 1, 0.8f},
        {NT::TwoChangeCarColor, 3, 20, 0, 0, 2, 0.8f},
    };
    int id = 1;
    for (const Case& c : cases) {
        // The chart is replaced so that this row's ID is the chart's last. An ID above the last
        // chart row's reads as an ending platform, which would spoil the DivingPlatform cases.
        SetChart({Row(id, T(c.type), 2000, c.lane, 2, 0, 3000)});
        ctrl->CreateProp_(Row(id, T(c.type), 2000, c.lane, 2, 0, 3000));
        PropEntity* p = Prop(id);
        ASSERT_NE(p, nullptr) << static_cast<int>(c.type);
        const engine::Vector3 pos = p->GetTransform().GetPosition();
        EXPECT_NEAR(pos.x, c.x + GameDataMgr::kBeatPosX, 1e-4f) << static_cast<int>(c.type) << " lane " << c.lane;
        EXPECT_NEAR(pos.z, c.z, 1e-6f) << static_cast<int>(c.type) << " lane " << c.lane;
        EXPECT_FLOAT_EQ(p->GetTransform().GetLocalScale().y, c.scale) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(p->m_Dis, c.reach) << static_cast<int>(c.type);
        EXPECT_FALSE(p->m_IsCollision);
        // The previous position has to start equal to the current one; otherwise the first
        // collision check would sweep from wherever the pooled object last stood.
        EXPECT_EQ(p->GetLastPosition(), pos) << "no sweep before the first move";
        if (c.type == NT::DivingPlatform) {
            // The platform row runs from 2000 to 3000 ms, so its length in time is 1 second.
            EXPECT_FLOAT_EQ(p->Interval, 1.0f);
        }
        ++id;
    }
    // Height comes from the row; x follows the clock.
    root->GameTimer = 1.0f;
    // The last argument is the height. With the clock at 1 s a row at 2000 ms is 1 s away, which
    // at 10 units a second is 10 units instead of 20.
    ctrl->CreateProp_(Row(100, T(NT::CommonNote), 2000, 3, 0, 0, 0, 2));
    EXPECT_NEAR(Prop(100)->GetTransform().GetPosition().x, 10.0f + GameDataMgr::kBeatPosX, 1e-4f);
    EXPECT_FLOAT_EQ(Prop(100)->GetTransform().GetPosition().y, 2.0f);
}

TEST_F(SpawnerTest, TheBuildPlacesTheFirstFiveSecondsAndEachPassTheNextSecond) {
    // The limits are inclusive: 5000 belongs to the build and 5001 to the first pass. Row 6 at
    // 20000 ms stays out of reach for the whole test, which keeps the ending from being laid out.
    BuildLevel({Row(1, 0, 1000), Row(2, 0, 5000), Row(3, 0, 5001), Row(4, 1, 8000), Row(5, 3, 8000),
                Row(6, 0, 20000)});
    EXPECT_EQ(Props().size(), 2u) << "exactly the rows up to 5000 ms";
    EXPECT_NE(Prop(1), nullptr);
    EXPECT_NE(Prop(2), nullptr);
    EXPECT_EQ(ctrl->m_LastScore.ID, 2);

    host->RunFrames(60);
    EXPECT_EQ(Prop(3), nullptr) << "no passes before the run";
    Begin();
    // 45 frames are 0.9 s, just short of the first pass; the 10 after them reach 1.1 s, when that
    // pass has looked ahead to 6000 ms.
    host->RunFrames(45);
    EXPECT_EQ(Prop(3), nullptr) << "the first pass comes a second into the run";
    host->RunFrames(10);
    ASSERT_NE(Prop(3), nullptr) << "5001 ms is placed by the first pass";
    EXPECT_EQ(Prop(4), nullptr);
    host->RunFrames(100);  // passes at 2 s and 3 s look up to 8 s
    EXPECT_NE(Prop(4), nullptr) << "rows of the same moment come in the same pass";
    EXPECT_NE(Prop(5), nullptr);
    EXPECT_EQ(ctrl->m_LastScore.ID, 5);
    // At most one, not exactly one, so the check holds whether or not the earliest props are still
    // out at about 3.1 s.
    for (int id = 1; id <= 5; ++id) EXPECT_LE(PropsWithId(id).size(), 1u) << "row " << id << " placed once";
    EXPECT_EQ(rec.endings, 0);
}

TEST_F(SpawnerTest, ALatePassStillPlacesRowsAlreadyDueBehindTheCar) {
    BuildLevel({Row(1, 0, 1000), Row(2, 0, 8000), Row(3, 0, 30000)});
    root->GameTimer = 10.0f;  // the pass at 6 s was missed
    // The argument is the look-ahead limit in milliseconds: clock 10 s plus 5 s. Row 2 at 8000 ms
    // was due 2 s ago, so it stands 20 units behind the meeting point. Rows are picked by this
    // upper limit alone, with no lower one.
    ctrl->OnCreate(15000);
    ASSERT_NE(Prop(2), nullptr);
    EXPECT_NEAR(Prop(2)->GetTransform().GetPosition().x, -20.0f + GameDataMgr::kBeatPosX, 1e-4f);
}

TEST_F(SpawnerTest, TheEndingIsFivePlatformsAfterTheLastRowLaidOnce) {
    data->OnChangeEndRoadLength(100.0f);
    BuildLevel({Row(1, 0, 1000), Row(2, 0, 6000), Row(3, 3, 9000)});
    Begin();
    // The pass at 4 s looks ahead to 9000 ms and reaches the last row, so 8 s of frames leave
    // several seconds in which a second ending would show.
    host->RunFrames(50 * 8);
    EXPECT_EQ(rec.endings, 1);
    EXPECT_TRUE(ctrl->IsEndingCreated());
    EXPECT_FALSE(ctrl->m_ShouldProp) << "no passes after the ending";
    for (int lane = 1; lane <= 5; ++lane) {
        // Ending platforms continue the chart's numbering: the last row is 3, so lanes 1 to 5 get
        // IDs 4 to 8.
        PropEntity* p = Prop(3 + lane);
        ASSERT_NE(p, nullptr) << lane;
        EXPECT_EQ(p->NoteType(), NT::DivingPlatform);
        EXPECT_EQ(p->m_Score.l, lane);
        EXPECT_FLOAT_EQ(p->GetTransform().GetPosition().z, PropLanes::GetDivingPlatformPosZ(lane));
        EXPECT_NEAR(p->Interval, 10.0f, 0.01f) << "the whole ending road: 100 units at 10 a second";
        EXPECT_NE(dynamic_cast<DivingPlatformPropEntity*>(p), nullptr);
    }
    EXPECT_EQ(PropsWithId(9).size(), 0u) << "five and no more";
    host->RunFrames(50 * 3);
    EXPECT_EQ(rec.endings, 1);
}

TEST_F(SpawnerTest, AChartShorterThanFiveSecondsGetsItsEndingOnceAtTheBuild) {
    BuildLevel({Row(1, 0, 1000), Row(2, 0, 3000)});
    EXPECT_EQ(rec.endings, 1) << "laid out by the build's pass";
    // Two chart rows and five ending platforms, all placed before the run begins.
    EXPECT_EQ(Props().size(), 7u);
    Begin();  // the run start must not bring the passes, and with them the ending, back
    host->RunFrames(50 * 3);
    EXPECT_EQ(rec.endings, 1);
    for (int id = 3; id <= 7; ++id) EXPECT_LE(PropsWithId(id).size(), 1u);
    EXPECT_FALSE(ctrl->m_ShouldProp);

    // The next level builds its own ending again.
    ctrl->OnDestroyObj({});
    EXPECT_TRUE(Props().empty());
    // The clock stands at about 3 s after the run. The next level has to start from 0, or its rows
    // would be placed as if already under way.
    root->GameTimer = 0.0f;
    BuildLevel({Row(1, 0, 2000)});
    // The recorder counts endings over the whole test, so the second level brings the total to 2.
    EXPECT_EQ(rec.endings, 2);
}

TEST_F(SpawnerTest, ATypeServedByTwoRecordsUsesTheLaterOne) {
    // Both records list kind 1, and the later one, 2002, wins it. Kind 3 is in neither list, so
    // its lookup gives null.
    data->OnInitPropTableList(R"([{"id":2001,"t":[1]},{"id":2002,"t":[0,1]}])");
    EXPECT_EQ(PropCtrl::FindPropTable(1)->id, 2002);
    EXPECT_EQ(PropCtrl::FindPropTable(0)->id, 2002);
    EXPECT_EQ(PropCtrl::FindPropTable(3), nullptr);
}

TEST_F(SpawnerTest, BrokenChartsAreUsedAsFarAsTheyCanBeAndLogged) {
    data->OnChangeEndRoadLength(50.0f);
    testing::internal::CaptureStdout();
    // Each row carries one fault. Rows 3 and 50 and the second row with ID 2 are dropped; rows 1,
    // 4 and 5 are kept, corrected where needed. Row 6 is sound and gives the last ID that row 50
    // is measured against.
    BuildLevel({
        Row(1, 0, 9000),  // out of order: placed after row 2
        Row(2, 1, 2000),
        Row(3, 99, 3000),                // unknown kind
        Row(2, 3, 4000),                 // repeated ID
        Row(4, 0, 6000, 9),              // lane outside 1..5: the middle
        Row(5, 2, 7000, 2, 0, 0, 1000),  // et before st: no length
        Row(50, 0, 7500),                // above the last row's ID: would read as an ending platform
        Row(6, 3, 12000),
    });
    const std::string log = testing::internal::GetCapturedStdout();
    // The messages say, in turn: kind 99 does not exist, row ID 2 is repeated, row 4 has lane 9,
    // row 5 ends before it starts, row 50 is above the last row ID 6, and the rows were sorted
    // again by start time.
    EXPECT_NE(log.find("该类型99不存在"), std::string::npos) << log;
    EXPECT_NE(log.find("乐谱行ID2重复"), std::string::npos) << log;
    EXPECT_NE(log.find("乐谱行ID4的车道9"), std::string::npos) << log;
    EXPECT_NE(log.find("乐谱行ID5的结束时间早于开始时间"), std::string::npos) << log;
    EXPECT_NE(log.find("乐谱行ID50大于最后一行ID6"), std::string::npos) << log;
    EXPECT_NE(log.find("已按开始时间重排"), std::string::npos) << log;

    std::vector<int> order;
    for (const MusicScore& r : ctrl->GetPlacingPlan()) order.push_back(r.ID);
    // Sorted by start time: 2000, 6000, 7000, 9000 and 12000 ms.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5, 1, 6}));

    // Holds, for each ID, the largest number of props seen at one moment. Props come and go during
    // the run, so the count is taken after the build and again after every second, and a prop put
    // away later still counts.
    std::map<int, int> seen;
    auto count = [&] {
        for (PropEntity* p : Props())
            seen[p->Id] = std::max(seen[p->Id], static_cast<int>(PropsWithId(p->Id).size()));
    };
    count();
    ASSERT_NE(Prop(2), nullptr);
    EXPECT_EQ(Prop(2)->NoteType(), NT::RedObstacles) << "the first row of a repeated ID";
    Begin();
    for (int s = 0; s < 12; ++s) {
        host->RunFrames(50);
        count();
    }
    for (int id : {1, 2, 4, 5, 6}) EXPECT_EQ(seen[id], 1) << "row " << id << " placed exactly once";
    // count looks an ID up without adding it, whereas seen[id] would insert a zero entry and make
    // this check fail.
    EXPECT_EQ(seen.count(3), 0u);
    EXPECT_EQ(seen.count(50), 0u);
    EXPECT_EQ(rec.endings, 1);
    // The last row's ID is 6, so the five ending platforms are 7 to 11.
    for (int id = 7; id <= 11; ++id) EXPECT_EQ(seen[id], 1) << "ending platform " << id;
}

TEST_F(SpawnerTest, OddRowsPlaceSafely) {
    MakeSpawner();
    // CreateProp_ is given the faulty row directly, so it has to cope without the build's
    // corrections: lane 9 falls back to the middle at z 0, and an end 500 ms before the start
    // gives 0 instead of -0.5 s.
    SetChart({Row(1, 2, 1000, 9, 0, 0, 500)});
    ctrl->CreateProp_(Row(1, 2, 1000, 9, 0, 0, 500));
    ASSERT_NE(Prop(1), nullptr);
    EXPECT_FLOAT_EQ(Prop(1)->GetTransform().GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(Prop(1)->Interval, 0.0f) << "never a negative flight";
    testing::internal::CaptureStdout();
    ctrl->CreateProp_(Row(2, -3, 1000));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("该类型-3不存在"), std::string::npos);
    EXPECT_EQ(Prop(2), nullptr);
    EXPECT_EQ(PropCtrl::NoteTypeName(13), "TwoChangeCarColor");
}

TEST_F(SpawnerTest, AnEmptyChartEndsTheLevelAndAnEmptyPropTablePlacesNothing) {
    testing::internal::CaptureStdout();
    BuildLevel({});
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("关卡乐谱为空"), std::string::npos) << log;
    EXPECT_EQ(rec.endings, 1) << "the ending is still laid out";
    EXPECT_EQ(Props().size(), 5u);
    // Ending platforms are told from chart props by an ID above the last chart ID, and this must
    // hold even when the chart has no rows.
    for (PropEntity* p : Props()) EXPECT_GT(p->Id, PropEntity::LastChartId());

    ctrl->OnDestroyObj({});
    data->OnInitPropTableList("[]");
    testing::internal::CaptureStdout();
    BuildLevel({Row(1, 0, 1000), Row(2, 0, 9000)});
    Begin();
    host->RunFrames(50 * 6);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("道具表为空"), std::string::npos) << log;
    EXPECT_TRUE(Props().empty());
    // The ending is still announced after the last row although no prop could be placed, so a
    // level without props can finish.
    EXPECT_EQ(rec.endings, 2);
}

TEST_F(SpawnerTest, TheLevelBuildGrowsEachPoolToWhatTheChartHasOnTheRoadAtOnce) {
    // 130 obstacles and 60 cups within a tenth of a second: more than either pool holds
    // when the spawner is made.
    std::vector<MusicScore> rows;
    int id = 1;
    // The starts run from 6000 to 6129 ms. The pass at 1 s looks to 6000 and takes only the first
    // row; the pass at 2 s takes the rest, so nearly all are requested at once.
    for (int i = 0; i < 130; ++i, ++id) rows.push_back(Row(id, T(NT::RedObstacles), 6000 + i, 1 + i % 5));
    for (int i = 0; i < 60; ++i, ++id) rows.push_back(Row(id, T(NT::Cup), 6050 + i, 1 + i % 5));
    // This distant row keeps the ending from being laid out during the test.
    rows.push_back(Row(id, T(NT::CommonNote), 30000));
    testing::internal::CaptureStdout();
    BuildLevel(rows);
    Begin();
    host->RunFrames(50 * 2 + 5);  // the pass that places them
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("没有空闲"), std::string::npos) << log;
    size_t obstacles = 0, cups = 0;
    for (PropEntity* p : Props()) {
        obstacles += p->NoteType() == NT::RedObstacles;
        cups += p->NoteType() == NT::Cup;
    }
    EXPECT_EQ(obstacles, 130u);
    EXPECT_EQ(cups, 60u);
    // The next level's build, with the grown pools: the same again without making more.
    ctrl->OnDestroyObj({});
    BuildLevel(rows);
    // Positions count from 0, so 129 asks for the 130th obstacle. The build reaches only 5000 ms,
    // so none of these rows has been placed yet.
    EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains("2001", 129));
}

TEST_F(SpawnerTest, AnExhaustedPoolSkipsItsRowsSayingSoOnceWithoutAllocating) {
    std::vector<MusicScore> rows;
    for (int i = 1; i <= 20; ++i) rows.push_back(Row(i, T(NT::RedObstacles), 6000 + 100 * i));
    rows.push_back(Row(21, T(NT::Cup), 8500));
    BuildLevel(rows);
    // Something else holds every waiting obstacle (out of play) when the rows come due.
    std::vector<engine::GameObject*> held;
    // The pool is drained after BuildLevel because the build grows it to fit the chart; draining
    // earlier would leave the new objects free. The loop ends when the pool returns null.
    while (engine::GameObject* obj = ObjectPoolMgr::Instance()->GetObjectFromPool("2001")) {
        obj->SetActive(false);
        held.push_back(obj);
    }
    Begin();
    // One frame runs before counting starts, so whatever the start of the run allocates is left
    // out.
    host->RunFrames(1);

    testing::internal::CaptureStdout();
    testing_support::CountAllocations count;
    host->RunFrames(50 * 5);
    // Counting stops before the captured text is fetched, because building that string allocates.
    const size_t allocations = count.Stop();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(allocations, 0u);
    const std::string said = "道具对象池没有空闲的道具，本关卡跳过其多余的行：2001";
    ASSERT_NE(log.find(said), std::string::npos) << log;
    // Searches again from one character past the first hit, so a second message for the same pool
    // would be found.
    EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << "once a level: " << log;
    EXPECT_EQ(Props().size(), 1u + 5u) << "the cup and the ending";
    EXPECT_EQ(ctrl->m_LastScore.ID, 21) << "the skipped rows count as placed";

    // The next level says it again.
    for (engine::GameObject* obj : held) ObjectPoolMgr::Instance()->ReturnObjectToPool(obj);
    // The held obstacles went back to the pool first, so the next level starts with them available
    // and has to be drained again.
    ctrl->OnDestroyObj({});
    BuildLevel(rows);
    while (engine::GameObject* obj = ObjectPoolMgr::Instance()->GetObjectFromPool("2001"))
        obj->SetActive(false);
    testing::internal::CaptureStdout();
    Begin();
    host->RunFrames(50 * 5);
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_NE(again.find(said), std::string::npos) << again;
}

TEST_F(SpawnerTest, TeardownPutsEveryPropAwayThenCallsBack) {
    // The first four rows are within the build's 5 s and are out on the road at teardown. Row 5 at
    // 30000 ms holds the ending back.
    BuildLevel({Row(1, 0, 1000), Row(2, 3, 2000), Row(3, 1, 3000), Row(4, 8, 4000, 1, 5), Row(5, 0, 30000)});
    // A combo of 7 makes the reset to 0 visible.
    data->OnChangeGameCombeNum(7);
    // Static because a member function of a local struct cannot use the enclosing function's
    // automatic variables. It is set to 0 separately, since a static keeps its value if the test
    // is repeated in one process.
    static int calls;
    calls = 0;
    struct Callback {
        static void Run() { ++calls; }
    };
    ctrl->OnDestroyObj(Action<>::Bind(&Callback::Run));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Props().empty());
    EXPECT_EQ(data->GameCupNum(), 1) << "a cup counts when removed at teardown";
    EXPECT_EQ(data->GameCombeNum(), 0) << "an untouched note is a miss";
    EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains("2002", 99));
}

}  // namespace
}  // namespace CarGame::testing_props
