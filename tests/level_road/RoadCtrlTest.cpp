// The road: segments laid at the level build and recycled to the front with no gap, the
// ending run-out and the stage on their events, and road lights that sweep, change the
// colour set once and go back to their pool.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadLevel.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "foundation/TimeMgr.h"
#include "game/camera/CameraCtrl.h"
#include "game/road/RoadLightEntity.h"
#include "game/road/ending/EndRoadEntity.h"
#include "game/road/ending/StageEntity.h"
#include "support/AllocationCounter.h"

namespace CarGame::testing_road {
namespace {

using RoadCtrlTest = RoadLevel;

TEST_F(RoadCtrlTest, TheLevelBuildLaysFourSegmentsAndTheEndingLengths) {
    BuildLevel(3001);
    EXPECT_EQ(SegmentXs(), (std::vector<float>{-16.0f, 16.0f, 48.0f, 80.0f}));
    for (RoadEntity* s : Below<RoadEntity>(*road)) {
        EXPECT_EQ(s->GetGameObject().GetName(), "3101");
        EXPECT_FLOAT_EQ(s->GetTransform().GetLocalScale().x, 8.0f);
    }
    // The last chunk is the frontmost segment, the one that recycling and the run-out measure
    // from, so it must be the one at 80.
    ASSERT_NE(road->m_LastChunk, nullptr);
    EXPECT_FLOAT_EQ(road->m_LastChunk->GetTransform().GetLocalPosition().x, 80.0f);
    EXPECT_FLOAT_EQ(GameDataMgr::Instance()->EndRoadLength(), 361.0f);
    EXPECT_FLOAT_EQ(road->m_StagePosOffset, 375.0f);
}

TEST_F(RoadCtrlTest, ASegmentBehindTheCarMovesToTheFrontAndTheRoadNeverHasAGap) {
    BuildLevel(3002);
    EventCounter events;
    BeginRun();
    // 20 s at 20 units a second: every segment is recycled several times.
    for (int frame = 0; frame < 1000; ++frame) {
        host.RunFrame();
        const std::vector<float> xs = SegmentXs();
        ASSERT_EQ(xs.size(), 4u);
        for (size_t i = 1; i < xs.size(); ++i)
            ASSERT_NEAR(xs[i] - xs[i - 1], 32.0f, 1e-3f) << "frame " << frame;
        // Each segment covers 16 either side of its x: the car at -1.4 always stands on road
        // and at least 60 units of road lie ahead.
        ASSERT_LE(xs.front() - 16.0f, -1.4f);
        ASSERT_GE(xs.back() + 16.0f, 60.0f);
        // A segment may overshoot -40 by one frame's travel, 20 * 0.02 = 0.4, before the check
        // catches it.
        ASSERT_GE(xs.front(), -40.0f - kMoveSpeed * 0.02f - 1e-3f) << "recycled within a step";
    }
    // The run covers 400 units. The segment at -16 needs 24 to reach -40 and each following one 32
    // more: 1 + 376 / 32, rounded down, gives 12.
    EXPECT_GE(events.resets, 12);
    EXPECT_EQ(road->m_LastChunk->GetTransform().GetLocalPosition().x, SegmentXs().back());
    // Four segments are out on the road for the whole run, so the pool must still lack exactly
    // those four.
    EXPECT_TRUE(PoolHolds("3102", road->m_RoadCount - 4)) << "moved, not taken anew";
}

TEST_F(RoadCtrlTest, RecyclingPutsTheSegment32BeyondTheFrontmost) {
    BuildLevel(3001);
    RoadEntity* back = Below<RoadEntity>(*road).front();
    back->GetTransform().SetLocalPosition({-40.5f, 0.0f, 0.0f});
    // The last chunk is moved off the regular spacing and given a y and z of its own. The result
    // 75 + 32 = 107 with the same y and z shows that the new place comes from this chunk, not from
    // a fixed grid.
    road->m_LastChunk->GetTransform().SetLocalPosition({75.0f, 0.25f, 0.5f});
    EventManager::OnResetRoadNotify.BroadCastEvent(back);
    EXPECT_EQ(back->GetTransform().GetLocalPosition(), engine::Vector3(107.0f, 0.25f, 0.5f));
    // The moved segment must take over as last chunk, or the next one recycled would land on top
    // of it.
    EXPECT_EQ(road->m_LastChunk, &back->GetGameObject());
}

TEST_F(RoadCtrlTest, TheEndingLaysTheRunOutWithBoardsAndStretchesTheLastSegment) {
    BuildLevel(3001);
    RoadEntity* last = road->m_LastChunk->GetComponent<RoadEntity>();
    EventManager::OnCreateEndingNotify.BroadCastEvent();

    // The last row is 10 s ahead at 20 units a second: the run-out starts 7 beyond it.
    const float start = kLastRowMs / 1000.0f * kMoveSpeed + GameDataMgr::kBeatPosX + 7.0f;
    const float f = (start - 80.0f) / 35.0f;
    EXPECT_FLOAT_EQ(last->GetTransform().GetLocalScale().x, 8.0f * f);
    EXPECT_FLOAT_EQ(last->EndPosX, -40.0f * f);

    std::vector<EndRoadEntity*> pieces = Below<EndRoadEntity>(*road);
    ASSERT_EQ(pieces.size(), 46u);
    std::sort(pieces.begin(), pieces.end(), [](auto* a, auto* b) {
        return a->GetTransform().GetLocalPosition().x < b->GetTransform().GetLocalPosition().x;
    });
    EXPECT_FLOAT_EQ(pieces[0]->GetTransform().GetLocalPosition().x, start);
    EXPECT_FLOAT_EQ(pieces[45]->GetTransform().GetLocalPosition().x, start + 45 * 8.0f);
    EXPECT_EQ(pieces[0]->GetText(), "x1.0");
    EXPECT_EQ(pieces[1]->GetText(), "x1.2");
    EXPECT_EQ(pieces[44]->GetText(), "x9.8");
    EXPECT_EQ(pieces[45]->GetText(), "");
    EXPECT_EQ(pieces[0]->GetColor(), RoadTemplates::kEndRoadColors[0]);
    EXPECT_EQ(pieces[11]->GetColor(), RoadTemplates::kEndRoadColors[1]);
    EXPECT_EQ(pieces[5]->GetColor(),
              engine::Color::Lerp(RoadTemplates::kEndRoadColors[0], RoadTemplates::kEndRoadColors[1], 0.5f));
    // The colour reaches the renderer through its block, the shared material untouched.
    const int colorId = engine::ShaderProperty::ToId("_Color");
    EXPECT_EQ(pieces[11]->m_Rnderer->GetEffectiveColor(colorId), RoadTemplates::kEndRoadColors[1]);
    EXPECT_EQ(pieces[11]->m_Rnderer->GetSharedMaterial()->GetColor(colorId), engine::Color::White());

    std::vector<float> boardXs;
    for (engine::Transform* child : road->GetTransform().GetChildren())
        if (child->GetGameObject().GetName() == RoadTemplates::kEndRoadBroken)
            boardXs.push_back(child->GetPosition().x);
    std::sort(boardXs.begin(), boardXs.end());
    ASSERT_EQ(boardXs.size(), 8u) << "boards at pieces 5, 10, ..., 40";
    for (size_t k = 0; k < boardXs.size(); ++k) EXPECT_FLOAT_EQ(boardXs[k], start + 8.0f * 5.0f * (k + 1));
}

TEST_F(RoadCtrlTest, AfterTheEndingSegmentsBehindTheCarArePutAwayNotRecycled) {
    BuildLevel(3001);
    EventCounter events;
    BeginRun();
    EventManager::OnCreateEndingNotify.BroadCastEvent();
    host.RunFrames(300);  // 120 units: the three first segments pass -40
    EXPECT_EQ(events.resets, 0);
    // The last segment has itself come from 80 to about -40 by now. It stays only because the
    // ending moved its own end position to about -145.
    EXPECT_EQ(Below<RoadEntity>(*road).size(), 1u) << "only the stretched last one is left";
    EXPECT_TRUE(PoolHolds("3101", road->m_RoadCount - 1));
}

TEST_F(RoadCtrlTest, TheStageAppearsOnItsEventAndCelebratesTheLanding) {
    BuildLevel(3001);
    EventManager::OnCreateStageNotify.BroadCastEvent();
    std::vector<StageEntity*> stages = Below<StageEntity>(*road);
    ASSERT_EQ(stages.size(), 1u);
    const float x = kLastRowMs / 1000.0f * kMoveSpeed + GameDataMgr::kBeatPosX + 375.0f;
    EXPECT_EQ(stages[0]->GetTransform().GetLocalPosition(), engine::Vector3(x, 1.2f, 0.0f));

    auto* animator = stages[0]->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(StageEntity::kIdleState));
    EventManager::OnEndGame.BroadCastEvent();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(StageEntity::kEndState));
}

// Whether any triangle the object draws meets the line along the road (x) at height y
// and across-position z: the stage slides along x, so such a triangle reaches the line.
bool MeetsLineAlongTheRoad(engine::GameObject& object, float y, float z) {
    std::vector<engine::MeshFilter*> filters;
    object.GetComponentsInChildren<engine::MeshFilter>(filters, true);
    for (const engine::MeshFilter* f : filters) {
        const engine::Mesh& mesh = *f->sharedMesh;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            engine::Vector3 v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = f->GetTransform().TransformPoint(
                    mesh.vertices[static_cast<size_t>(mesh.triangles[t + k])]);
            // The point (y, z) inside the triangle seen along x.
            float sign[3];
            for (int k = 0; k < 3; ++k) {
                const engine::Vector3& a = v[k];
                const engine::Vector3& b = v[(k + 1) % 3];
                sign[k] = (b.y - a.y) * (z - a.z) - (b.z - a.z) * (y - a.y);
            }
            const bool allPos = sign[0] >= 0 && sign[1] >= 0 && sign[2] >= 0;
            const bool allNeg = sign[0] <= 0 && sign[1] <= 0 && sign[2] <= 0;
            const bool degenerate = sign[0] == 0 && sign[1] == 0 && sign[2] == 0;
            if ((allPos || allNeg) && !degenerate) return true;
        }
    }
    return false;
}

TEST_F(RoadCtrlTest, TheStagesDeckIsLevelWithTheRoadAndNothingOfItMeetsTheFinishingView) {
    BuildLevel(3001);
    EventManager::OnCreateStageNotify.BroadCastEvent();
    std::vector<StageEntity*> stages = Below<StageEntity>(*road);
    ASSERT_EQ(stages.size(), 1u);
    engine::GameObject& stage = stages[0]->GetGameObject();
    EXPECT_FLOAT_EQ(stage.GetTransform().GetLocalPosition().y, RoadTemplates::kStagePlacedHeight);

    // The car lands on the deck and drives on it: its path, up to a roof's height, is free.
    for (float y : {0.05f, 0.5f, 1.0f}) EXPECT_FALSE(MeetsLineAlongTheRoad(stage, y, 0.0f)) << y;
    EXPECT_TRUE(MeetsLineAlongTheRoad(stage, -0.1f, 0.0f)) << "a deck just under the road's surface";
    // Nothing within a metre of the finishing camera's path as the stage slides under it.
    engine::GameObject* cameraObject = host.GetScene().CreateGameObject("Camera");
    const engine::Vector3 eye = cameraObject->AddComponent<CameraCtrl>()->m_FinishPos;
    for (const auto& [dy, dz] :
         {std::pair{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}})
        EXPECT_FALSE(MeetsLineAlongTheRoad(stage, eye.y + dy, eye.z + dz)) << dy << ", " << dz;
}

TEST_F(RoadCtrlTest, ALightSweepsFromBehindChangesTheColourSetOnceAndGoesBack) {
    BuildLevel(3002);
    EventCounter events;
    EventManager::OnCreateRoadLightNotify.BroadCastEvent();
    std::vector<RoadLightEntity*> lights = Below<RoadLightEntity>(*road);
    ASSERT_EQ(lights.size(), 1u);
    RoadLightEntity* light = lights[0];
    EXPECT_EQ(light->GetTransform().GetLocalScale(), engine::Vector3(7.0f, 1.0f, 1.0f));
    EXPECT_LT(light->GetTransform().GetLocalPosition().x, -59.0f);
    // It shows the colour of the set it brings in.
    const int emission = engine::ShaderProperty::ToId("_EmissionColor");
    EXPECT_EQ(light->m_Render->GetEffectiveColor(emission), RoadTemplates::kLightColors[1]);

    // The sweep runs on a timer: also while no run is active. 2 x 20 units a second.
    host.RunUntil([&] { return light->GetTransform().GetLocalPosition().x >= -35.0f; }, 100);
    EXPECT_EQ(events.colorChanges, 1);
    EXPECT_EQ(GameDataMgr::Instance()->ChangeColorIndex(), 1);
    const bool gone = host.RunUntil([&] { return !light->GetGameObject().ActiveSelf(); }, 400);
    ASSERT_TRUE(gone);
    EXPECT_EQ(events.colorChanges, 1) << "once per sweep";
    // A task left behind would go on moving an object that already waits in the pool. The lookup
    // works with a freshly bound action, so tasks are matched by object and method.
    EXPECT_FALSE(TimeMgr::Instance()->ContainsTask(Action<>::Bind(light, &RoadLightEntity::OnMove)));
    EXPECT_TRUE(PoolHolds(RoadTemplates::kRoadLight, RoadCtrl::kLightPoolSize));
    EXPECT_TRUE(Below<RoadLightEntity>(*road).empty());
}

TEST_F(RoadCtrlTest, ExhaustedPoolsSkipSayingSoOnceALevelWithoutAllocating) {
    BuildLevel(3002);
    BeginRun();
    ::testing::internal::CaptureStdout();
    testing_support::CountAllocations count;
    for (int i = 0; i < 5; ++i) EventManager::OnCreateRoadLightNotify.BroadCastEvent();
    EventManager::OnCreateStageNotify.BroadCastEvent();  // puts the lights away, lays the stage
    EventManager::OnCreateStageNotify.BroadCastEvent();
    EventManager::OnCreateStageNotify.BroadCastEvent();
    const size_t allocations = count.Stop();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(allocations, 0u);
    auto times = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(times(out, "路灯对象池已空，本次不放置：RoadLight"), 1) << out;
    EXPECT_EQ(times(out, "舞台对象池已空，本次不放置：Stage"), 1) << out;
    EXPECT_EQ(Below<StageEntity>(*road).size(), 1u);
    EXPECT_TRUE(Below<RoadLightEntity>(*road).empty()) << "the stage puts the lights away";
    EXPECT_TRUE(PoolHolds(RoadTemplates::kRoadLight, RoadCtrl::kLightPoolSize));

    // The next level says it again.
    road->OnDestroyObj({});
    BuildLevel(3002);
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) EventManager::OnCreateRoadLightNotify.BroadCastEvent();
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(times(out, "路灯对象池已空"), 1) << out;
}

TEST_F(RoadCtrlTest, TheLevelBuildMakesAsManyLightsAsTheChartSweepsAtOnce) {
    // A lighting note every half second for 20 s; a light sweeps 260 units at 40 units a
    // second, so about 13 are out at once.
    std::string chart = "[";
    for (int i = 0; i < 40; ++i)
        chart += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i + 1) + R"(,"t":0,"b":1,"l":3,"st":)" +
                 std::to_string(1000 + 500 * i) + "}";
    GameDataMgr::Instance()->OnGetCurMusicScore(chart + "]");
    BuildLevel(3001);
    BeginRun();
    ::testing::internal::CaptureStdout();
    testing_support::CountAllocations count;
    for (int i = 0; i < 40; ++i) {
        EventManager::OnCreateRoadLightNotify.BroadCastEvent();  // as its note is collected
        host.RunFrames(25);
    }
    const size_t allocations = count.Stop();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("路灯对象池已空"), std::string::npos) << out;
    EXPECT_EQ(allocations, 0u);
    EXPECT_GE(Below<RoadLightEntity>(*road).size(), 12u);
}

TEST_F(RoadCtrlTest, TeardownPutsEveryPieceBackThenCompletes) {
    BuildLevel(3001);
    EventManager::OnCreateRoadLightNotify.BroadCastEvent();
    EventManager::OnCreateEndingNotify.BroadCastEvent();
    EventManager::OnCreateStageNotify.BroadCastEvent();
    // The stage event has put the first light away, so a second one is needed for teardown to meet
    // a light in mid-sweep with its timer task running.
    EventManager::OnCreateRoadLightNotify.BroadCastEvent();
    int done = 0;
    auto onDone = [&done] { ++done; };
    // The actions are bound to the address of a local lambda, which must live until both have run.
    // No frame is stepped before the count is checked, so both controllers complete within the
    // call.
    scenery->OnDestroyObj(Action<>::BindCallable(&onDone));
    road->OnDestroyObj(Action<>::BindCallable(&onDone));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(road->GetTransform().GetChildCount(), 0);
    EXPECT_EQ(road->m_LastChunk, nullptr);
    EXPECT_TRUE(PoolHolds("3101", road->m_RoadCount));
    EXPECT_TRUE(PoolHolds(RoadTemplates::kEndRoad, road->m_EndRoadCount + RoadCtrl::kSpareEndRoadPieces));
    EXPECT_TRUE(PoolHolds(RoadTemplates::kEndRoadBroken, RoadCtrl::kBoardPoolSize));
    EXPECT_TRUE(PoolHolds(RoadTemplates::kRoadLight, RoadCtrl::kLightPoolSize));
    EXPECT_TRUE(PoolHolds(RoadTemplates::kStage, RoadCtrl::kStagePoolSize));
    EXPECT_TRUE(PoolHolds("3001", 1)) << "the scenery waits for the next level";
    EXPECT_TRUE(TimeMgr::Instance()->GetTaskList().empty());

    // The next level takes the same objects again.
    BuildLevel(3001);
    EXPECT_EQ(SegmentXs(), (std::vector<float>{-16.0f, 16.0f, 48.0f, 80.0f}));
    EXPECT_NE(scenery->m_SceneEntity, nullptr);
    // A count of 0 asks whether at least one object is waiting. The pool held one before the
    // build; had a new one been made, that one would still be there.
    EXPECT_FALSE(ObjectPoolMgr::Instance()->IsContains("3001", 0)) << "reused, not made anew";
}

}  // namespace
}  // namespace CarGame::testing_road
