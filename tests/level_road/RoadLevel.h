// A headless level with the road and scenery built as the game builds them: packaged
// tables and pictures, the real templates, a stand-in for the props' board template, a
// short chart, and helpers to step the run and read what the controllers laid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/props/PropTemplates.h"
#include "game/road/RoadCtrl.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadSceneryBuilder.h"
#include "game/road/RoadTemplates.h"
#include "game/road/SenceCtrl.h"

namespace CarGame::testing_road {

inline const std::string kAssets = std::string(QUORRAND_TEST_SHARE_DIR) + "/assets";

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(kAssets + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts broadcasts of the events the road and scenery raise.
struct EventCounter {
    int resets = 0;
    int colorChanges = 0;
    void OnReset(RoadEntity*) { ++resets; }
    void OnColor() { ++colorChanges; }
    EventCounter() {
        EventManager::OnResetRoadNotify.AddEventHandler(
            Action<RoadEntity*>::Bind(this, &EventCounter::OnReset));
        EventManager::OnChangeColorNotify.AddEventHandler(Action<>::Bind(this, &EventCounter::OnColor));
    }
    ~EventCounter() {
        EventManager::OnResetRoadNotify.RemoveEventHandler(
            Action<RoadEntity*>::Bind(this, &EventCounter::OnReset));
        EventManager::OnChangeColorNotify.RemoveEventHandler(Action<>::Bind(this, &EventCounter::OnColor));
    }
};

class RoadLevel : public ::testing::Test {
protected:
    // 120 beats a minute and a prop speed of 40: the road moves 20 units a second.
    static constexpr float kBpm = 120.0f;
    static constexpr float kPropMoveSpeed = 40.0f;
    static constexpr float kMoveSpeed = 20.0f;
    static constexpr int kLastRowMs = 10000;

    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        // The root is made by hand below, not through Instance(): ask once first, so that
        // installing the scene also clears the destroyed mark a previous test's root left.
        (void)GameRoot::Instance();
        GameScene::Install(&host.GetScene());
        RoadSceneryBuilder::RegisterTemplates(host.GetAssets());
        // The board template belongs with the props; unless asked for, a plain object
        // stands in for it.
        host.GetAssets().RegisterTemplate(
            std::string(RoadTemplates::kEndRoadBroken),
            m_RealBoards ? PropTemplates::MakeBrokenBoard()
                         : engine::Prefab{std::string(RoadTemplates::kEndRoadBroken), [](engine::GameObject&) {}});
        root = host.GetScene().CreateGameObject("GameRoot")->AddComponent<GameRoot>();
        root->m_StartUpLoading = false;  // this part alone, without the start-up screen
        root->PropMoveSpeed = kPropMoveSpeed;
        RoadSceneryBuilder::Build(host.GetScene(), *root);
        road = root->m_RoadCtrl;
        scenery = root->m_SenceCtrl;

        GameDataMgr* data = GameDataMgr::Instance();
        data->OnInitSceneData(ReadAsset("scene.json"));
        data->OnInitSceneResData(ReadAsset("ScenesResTable.json"));
        MusicData song;
        song.id = 1;
        song.bpm = kBpm;
        data->SetCurPlayMusicData(song);
        data->OnGetCurMusicScore(R"([{"ID":1,"t":0,"st":1000,"l":3},{"ID":2,"t":0,"st":)" +
                                 std::to_string(kLastRowMs) + R"(,"l":3}])");
    }

    void TearDown() override {
        GameScene::Install(nullptr);
        GameScene::ResetDataManagersForTests();
    }

    // The level build of the road and scenery for a scenery record.
    void BuildLevel(int sceneId) {
        const SceneResTable* res = GameDataMgr::Instance()->OnGetSceneResTable(sceneId);
        ASSERT_NE(res, nullptr);
        scenery->OnInit(*res);
        road->OnInit(*GameDataMgr::Instance()->OnGetSceneTableById(sceneId));
    }

    // The root's first frame ends the menus' state; the run begins after it.
    void BeginRun() {
        host.RunFrame();
        EventManager::OnBeginGame.BroadCastEvent();
    }

    template <class T>
    std::vector<T*> Below(engine::Component& ctrl) const {
        std::vector<T*> out;
        for (engine::Transform* child : ctrl.GetTransform().GetChildren())
            if (auto* t = child->GetGameObject().GetComponent<T>()) out.push_back(t);
        return out;
    }

    std::vector<float> SegmentXs() const {
        std::vector<float> xs;
        for (RoadEntity* s : Below<RoadEntity>(*road)) xs.push_back(s->GetTransform().GetLocalPosition().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    // Whether the pool holds exactly count waiting objects.
    static bool PoolHolds(std::string_view name, int count) {
        ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
        return pools->IsContains(name, count - 1) && !pools->IsContains(name, count);
    }

    // Set by a fixture's constructor: the props' smashable boards on the ending road.
    bool m_RealBoards = false;
    engine::HeadlessHost host{{.framesPerSecond = 50, .assetsDir = kAssets}};
    GameRoot* root = nullptr;
    RoadCtrl* road = nullptr;
    SenceCtrl* scenery = nullptr;
};

}  // namespace CarGame::testing_road
