// The scenery: colour sets through property blocks, backdrops replaced only where the set
// is not animated, the world-bend parameter through the run, the stage's scenery switch,
// and a running level that allocates nothing frame after frame.
#include <gtest/gtest.h>

#include "RoadLevel.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/ResourcesLoader.h"
#include "game/road/HtmlColor.h"
#include "game/road/SceneEntity.h"
#include "game/road/ending/EndRoadEntity.h"
#include "game/road/ending/EndSenceEntity.h"
#include "support/AllocationCounter.h"

namespace CarGame::testing_road {
namespace {

using SceneryTest = RoadLevel;

// The buildings' walls, or what they carry (their lit windows).
std::vector<engine::Renderer*> BuildingRenderers(SceneEntity& scenery, bool walls = true) {
    std::vector<engine::Renderer*> out;
    for (engine::Transform* b : scenery.m_BuildingTransList) {
        std::vector<engine::Renderer*> all;
        b->GetGameObject().GetComponentsInChildren<engine::Renderer>(all, true);
        // A renderer on the building's own object counts as a wall and one on a descendant as a
        // window. Comparing that test with walls keeps one group or the other, so the two calls
        // split the renderers with no overlap.
        for (engine::Renderer* r : all)
            if ((&r->GetGameObject() == &b->GetGameObject()) == walls) out.push_back(r);
    }
    return out;
}

TEST_F(SceneryTest, ThreeColourChangesReturnToTheStartWithEachSetsColoursAndBackdrop) {
    BuildLevel(3001);
    SceneEntity* sceneEntity = scenery->m_SceneEntity;
    ASSERT_NE(sceneEntity, nullptr);
    const SceneResTable& table = *GameDataMgr::Instance()->OnGetSceneResTable(3001);
    const std::vector<engine::Renderer*> buildings = BuildingRenderers(*sceneEntity);
    ASSERT_FALSE(buildings.empty());
    const std::vector<engine::Renderer*> windows = BuildingRenderers(*sceneEntity, false);
    ASSERT_EQ(windows.size(), buildings.size()) << "every building has its lit windows";
    const int drawn = engine::ShaderProperty::ToId("_Color");
    // Read before the first colour change, so the loop below compares each set against the
    // windows' starting colour and not against a value a change may already have touched.
    const engine::Color lit = windows.front()->GetEffectiveColor(drawn);
    const int mainTex = engine::ShaderProperty::ToId("_MainTex");
    RoadEntity* segment = Below<RoadEntity>(*road).front();

    EventCounter events;
    for (int change = 1; change <= 3; ++change) {
        GameDataMgr::Instance()->OnChangeColorIndex();
        // Changes 1, 2 and 3 give indexes 1, 2 and 0, so the last pass checks that the first set
        // is applied again by a change, not merely left over from the level build.
        const int index = change % 3;
        ASSERT_EQ(GameDataMgr::Instance()->ChangeColorIndex(), index);
        const SceneObjMat& set = table.sceneObjMatList[static_cast<size_t>(index)];
        for (engine::Renderer* r : buildings)
            for (size_t j = 0; j < set.builidingMatPropertyName.size(); ++j)
                ASSERT_EQ(r->GetPropertyBlockValues().GetColor(set.builidingMatPropertyName[j]),
                          *HtmlColor::TryParse(set.builidingMatColor[j]))
                    << "set " << index << " property " << set.builidingMatPropertyName[j];
        for (engine::Renderer* w : windows)
            ASSERT_EQ(w->GetEffectiveColor(drawn), lit) << "the windows stay lit in set " << index;
        // The road follows the same index as the buildings: one colour change must also switch the
        // segment to the texture at that place in its own list.
        EXPECT_EQ(segment->m_Rnderer->GetEffectiveTexture(mainTex),
                  segment->m_TexList[static_cast<size_t>(index)]);

        // The picture arrives in a later frame and is unloaded after use.
        host.RunFrames(2);
        std::shared_ptr<engine::Texture> backdrop =
            sceneEntity->m_BackdropRender->GetEffectiveTexture(mainTex);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->width, 512);
        // The loader's entry for the picture must be gone while the renderer still shows it; the
        // shared pointer held above keeps the texture valid for these checks.
        EXPECT_EQ(ResourcesLoader::Instance()->GetLoadDic().count(set.backdropTexName), 0u);
    }
    EXPECT_EQ(events.colorChanges, 3);
    EXPECT_EQ(GameDataMgr::Instance()->ChangeColorIndex(), 0);
    // The shared material keeps the template's first set.
    EXPECT_EQ(buildings[0]->GetSharedMaterial()->GetColor("_Color"), *HtmlColor::TryParse("#3B6EA8"));
}

TEST_F(SceneryTest, AnAnimatedBackdropIsNotReplaced) {
    BuildLevel(3002);
    GameDataMgr::Instance()->OnChangeColorIndex();
    // One frame more than the two in which a replaced backdrop arrives in the test above, so a
    // load started by mistake would have had time to show.
    host.RunFrames(3);
    const int mainTex = engine::ShaderProperty::ToId("_MainTex");
    EXPECT_EQ(scenery->m_SceneEntity->m_BackdropRender->GetEffectiveTexture(mainTex), nullptr);
    // An empty dictionary would also fit a load that had finished and been dropped; together with
    // the null texture above it rules that out.
    EXPECT_TRUE(ResourcesLoader::Instance()->GetLoadDic().empty()) << "nothing was loaded";
    ASSERT_NE(scenery->m_SceneEntity->m_BackdropAnimator, nullptr);
    EXPECT_TRUE(scenery->m_SceneEntity->m_BackdropAnimator->GetCurrentAnimatorStateInfo().IsName(
        SceneEntity::kBackdropAnimState));
}

TEST_F(SceneryTest, BrokenColourDataLeavesTheBuildingsAsTheyAre) {
    // A copy, so that cutting the lists below does not alter the record the data manager holds for
    // 3001.
    SceneResTable table = *GameDataMgr::Instance()->OnGetSceneResTable(3001);
    table.sceneObjMatList.resize(2);
    table.sceneObjMatList[1].builidingMatColor.pop_back();  // lists of different lengths
    scenery->OnInit(table);
    const std::vector<engine::Renderer*> buildings = BuildingRenderers(*scenery->m_SceneEntity);

    ::testing::internal::CaptureStdout();
    GameDataMgr::Instance()->OnChangeColorIndex();  // index 1: the broken set
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("场景数据，装饰物数据异常，请检查！"), std::string::npos) << out;
    // No block at all means the broken set is refused as a whole, not applied up to the shorter
    // list's end. It also shows that the build itself puts no block on the walls.
    for (engine::Renderer* r : buildings) EXPECT_FALSE(r->HasPropertyBlock());

    // The index still steps on to 2 although the record was cut to sets 0 and 1, so the scenery
    // has to cope with an index past the end of its list.
    GameDataMgr::Instance()->OnChangeColorIndex();  // index 2: beyond this record's sets
    for (engine::Renderer* r : buildings) EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(SceneryTest, TheWorldBendFollowsTheRun) {
    struct Case {
        int id;
        // The value expected while the run is on. It matches the last digit of the id: 3001 gives
        // 1, and 2007 gives 7 whatever its thousands are.
        int curved;
    } cases[] = {{3001, 1}, {3002, 2}, {2007, 7}};
    // Taken once before the first OnInit: the animator is there from the scene's construction, and
    // the same one serves the three builds below.
    engine::Animator* curved = scenery->m_CurvedAnimator;
    ASSERT_NE(curved, nullptr);
    for (const Case& c : cases) {
        SceneResTable table = *GameDataMgr::Instance()->OnGetSceneResTable(3001);
        // Only the id differs between the cases; the rest of record 3001 is reused, so a different
        // bend can come from nothing but the id.
        table.id = c.id;
        scenery->OnInit(table);
        EXPECT_EQ(curved->GetInteger(scenery->m_CurvedAnimtorParam), 0);
        EventManager::OnBeginGame.BroadCastEvent();
        EXPECT_EQ(curved->GetInteger(scenery->m_CurvedAnimtorParam), c.curved) << c.id;
        EventManager::OnCreateEndingNotify.BroadCastEvent();
        EXPECT_EQ(curved->GetInteger(scenery->m_CurvedAnimtorParam), 0);
    }
    // Pause, resume and failure act on the animator's speed, not on the parameter: 0 freezes the
    // bend where it is and 1 lets it go on.
    EventManager::OnApplicationPauseNotify.BroadCastEvent();
    EXPECT_EQ(curved->speed, 0.0f);
    EventManager::OnRegainGameNotify.BroadCastEvent();
    EXPECT_EQ(curved->speed, 1.0f);
    EventManager::OnGameFail.BroadCastEvent();
    EXPECT_EQ(curved->speed, 0.0f);
}

TEST_F(SceneryTest, TheStageSwapsTheSceneryForTheEndSceneryAndWinds) {
    BuildLevel(3001);
    BeginRun();
    EXPECT_TRUE(scenery->m_FxWind->IsEmitting());
    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.5f);
    EXPECT_TRUE(scenery->m_FxSpeedWind->IsEmitting());
    EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(1.0f);
    EXPECT_FALSE(scenery->m_FxSpeedWind->IsEmitting());
    // Leaves the speed wind blowing, so that the check after the stage event sees the stage switch
    // it off.
    EventManager::OnCarUiSpeedUpNotify.BroadCastEvent();
    EXPECT_TRUE(scenery->m_FxSpeedWind->IsEmitting());

    // Kept before the stage event because the controller clears its own pointer then; the entity
    // can still be inspected through this one.
    SceneEntity* sceneEntity = scenery->m_SceneEntity;
    ASSERT_FALSE(scenery->GetEndScene()->ActiveSelf());
    EventManager::OnCreateStageNotify.BroadCastEvent();
    EXPECT_TRUE(scenery->GetEndScene()->ActiveSelf());
    EXPECT_FALSE(scenery->m_FxSpeedWind->IsEmitting());
    EXPECT_TRUE(scenery->m_FxEndSpeedWind->IsEmitting());
    EXPECT_FALSE(sceneEntity->GetGameObject().ActiveSelf()) << "the level's scenery is put away";
    EXPECT_EQ(scenery->m_SceneEntity, nullptr);

    // The end scenery's pieces scroll and wrap like the buildings.
    auto* end = scenery->GetEndScene()->GetComponent<EndSenceEntity>();
    const float before = end->m_BuildingTransList[0]->GetLocalPosition().x;
    host.RunFrames(10);
    EXPECT_NEAR(end->m_BuildingTransList[0]->GetLocalPosition().x,
                before - 10 * 0.02f * root->SceneBuildingMoveSpeed, 1e-3f);
}

TEST_F(SceneryTest, BuildingsScrollAndWrapWithinTheirBounds) {
    BuildLevel(3002);
    BeginRun();
    SceneEntity* s = scenery->m_SceneEntity;
    int wraps = 0;
    std::vector<float> last;
    for (engine::Transform* b : s->m_BuildingTransList) last.push_back(b->GetLocalPosition().x);
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s at 10 units a second: 300 units
        host.RunFrame();
        for (size_t i = 0; i < last.size(); ++i) {
            const float x = s->m_BuildingTransList[i]->GetLocalPosition().x;
            // The end bound is exclusive and the start bound inclusive: a piece reaching the end
            // must be moved within the same frame, and may land exactly on the start.
            ASSERT_GT(x, s->m_BuildingEndPosX);
            ASSERT_LE(x, s->m_BuildingStartPosX);
            // Pieces scroll towards lower x, so a position above the previous frame's can only be
            // a wrap.
            if (x > last[i]) ++wraps;
            last[i] = x;
        }
    }
    EXPECT_GE(wraps, static_cast<int>(last.size())) << "every piece came round at least once";
}

TEST_F(SceneryTest, ARunningLevelAllocatesNothingFrameAfterFrame) {
    BuildLevel(3002);  // animated backdrops: a colour change loads no picture
    BeginRun();
    // These frames run before the counter starts, so one-off work at the beginning of the run is
    // not counted.
    host.RunFrames(5);
    size_t allocations = 0;
    {
        // Recycling, two light sweeps with their colour changes, the speed winds and the
        // ending run-out with its boards.
        testing_support::CountAllocations count;
        // 550 frames are 11 s. A light's sweep takes about 325 frames (260 units at 40 a second),
        // so the lights sent at 10 and 200 overlap for a while and both finish before the count
        // stops.
        for (int frame = 0; frame < 550; ++frame) {
            if (frame == 10 || frame == 200) EventManager::OnCreateRoadLightNotify.BroadCastEvent();
            if (frame == 300) EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.5f);
            if (frame == 320) EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(0.5f);
            if (frame == 400) EventManager::OnCreateEndingNotify.BroadCastEvent();
            host.RunFrame();
        }
        // Stopped before the checks, so that nothing the test framework allocates is counted.
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
    // Guards the zero above: starting from index 0, two sweeps give 2 only if both colour changes
    // really ran while allocations were counted.
    EXPECT_EQ(GameDataMgr::Instance()->ChangeColorIndex(), 2) << "both lights changed the set";

    // The finale's switch of sceneries activates and deactivates whole hierarchies, which
    // the engine walks over a copy of each child list: a few allocations, once per run.
    EventManager::OnCreateStageNotify.BroadCastEvent();
    {
        testing_support::CountAllocations count;
        host.RunFrames(50);
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u) << "the stage and the end scenery move without allocating";
    // Without this the zero count could come from a run-out that was never laid.
    EXPECT_FALSE(Below<EndRoadEntity>(*road).empty()) << "the ending was laid";
}

}  // namespace
}  // namespace CarGame::testing_road
