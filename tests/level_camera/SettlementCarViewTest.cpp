// The settlement's car view in the built game scene: part of the camera rig, hidden until
// the settlement shows it, then the mileage car from the pools in front of its own camera
// (and out of the main camera's reach), and back in the pools when the settlement closes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraTemplates.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/previews/SettlementPanelCarCtrl.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, not an error, so a wrong path shows up later as empty tables.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cars of that id waiting in the pools.
int Waiting(int carId) {
    // Probes with a rising count until the pool says no, so IsContains must mean "more than n
    // waiting". With two bodies in the pool, 0 and 1 answer yes, 2 answers no, and 2 is returned.
    int n = 0;
    while (ObjectPoolMgr::Instance()->IsContains(std::to_string(carId), n)) ++n;
    return n;
}

// Whether the point is inside the camera's view and before its far plane.
bool Sees(const engine::Camera& camera, const engine::Vector3& world) {
    // Viewport x and y run from 0 to 1 across the picture and z is the depth in front of the
    // camera, so a point behind it fails the near plane test even if its x and y fall in range.
    const engine::Vector3 v = engine::CameraMath::WorldToViewport(camera.GetView(), world);
    return v.z > camera.nearClipPlane && v.z < camera.farClipPlane && v.x >= 0.0f && v.x <= 1.0f &&
           v.y >= 0.0f && v.y <= 1.0f;
}

class SettlementCarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers are reset and the scene installed before the tables and the player's data
        // are loaded, and the build comes last because it pools the cars those tables list. A
        // fatal failure in here keeps the test body from running.
        GameScene::ResetDataManagersForTests();
        GameScene::Install(&host.GetScene());
        StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
        StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table.json"));
        PlayerDataMgr::Instance()->OnInit("");
        root = GameSceneBuilder::Build(host.GetScene(), {.startUpLoading = false});
        host.RunFrame();
        ASSERT_NE(root->m_CameraCtrl, nullptr);
        view = root->m_CameraCtrl->m_SettlementCarCtrl;
        ASSERT_NE(view, nullptr) << "the rig builds the view";
    }
    // Runs before the fixture's members are destroyed, so the global scene pointer is cleared
    // while the host's scene still exists.
    void TearDown() override { GameScene::Install(nullptr); }

    engine::HeadlessHost host{engine::HeadlessConfig{50}};
    GameRoot* root = nullptr;
    SettlementPanelCarCtrl* view = nullptr;
};

TEST_F(SettlementCarViewTest, TheViewIsPartOfTheCameraRigHiddenAndDrawingIntoTheSharedTexture) {
    EXPECT_EQ(view->GetTransform().GetParent(), &root->m_CameraCtrl->GetTransform());
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    ASSERT_NE(view->m_CarParent, nullptr);
    ASSERT_NE(view->m_RtCamera, nullptr);
    ASSERT_NE(RendererTextureMgr::Instance()->OnGetRt(), nullptr);
    EXPECT_EQ(view->m_RtCamera->targetTexture, RendererTextureMgr::Instance()->OnGetRt());
    EXPECT_LT(view->m_RtCamera->depth, root->m_CameraCtrl->MainCamera->depth) << "drawn before the screen";
}

TEST_F(SettlementCarViewTest, TheSettlementNoticeShowsTheMileageCarAndHidingPutsItBack) {
    const int carId = PlayerDataMgr::Instance()->MileageCarId();
    // The count is taken before the notice, so the checks below compare against it and do not
    // depend on how many copies the pool holds.
    const int waiting = Waiting(carId);
    ASSERT_GT(waiting, 0) << "the car controller pools every car at the build";

    EventManager::OnSettlementCarNotify.BroadCastEvent(true);
    // The pointer is kept because m_Car is null once the view closes, while the pooled body lives
    // on and still has to be checked.
    engine::GameObject* car = view->m_Car;
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(car->ActiveInHierarchy());
    EXPECT_EQ(car->GetTransform().GetParent(), view->m_CarParent);
    EXPECT_EQ(Waiting(carId), waiting - 1);
    const engine::Vector3 at = car->GetTransform().GetPosition();
    EXPECT_TRUE(Sees(*view->m_RtCamera, at)) << "in front of the view's camera";
    EXPECT_FALSE(Sees(*root->m_CameraCtrl->MainCamera, at)) << "out of the main camera's reach";

    // Closing must undo each part of the opening: the view lets go of the car, hides itself,
    // switches the body off and returns it, which brings the pool count back up by one.
    EventManager::OnSettlementCarNotify.BroadCastEvent(false);
    EXPECT_EQ(view->m_Car, nullptr);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_EQ(Waiting(carId), waiting) << "back in the pools";
}

}  // namespace
}  // namespace CarGame
