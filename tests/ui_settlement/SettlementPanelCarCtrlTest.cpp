// The settlement's car view: the mileage car comes from the pools to its place under the
// view, the view's camera draws into the shared render texture, and hiding gives the car
// back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "game/car/CarTemplates.h"
#include "game/previews/CameraPreviewCars.h"
#include "game/previews/SettlementPanelCarCtrl.h"
#include "progress/PlayerDataMgr.h"
#include "support/CarPaint.h"

namespace CarGame {
namespace {

// Reads in binary so the bytes arrive unchanged. A file that can't be opened gives an empty string
// here, not an error.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host is a member, so it is still alive during TearDown, and the scene is uninstalled before
// the host is destroyed. The controller belongs to the view object in that scene; the fixture
// holds a plain pointer to it.
class SettlementPanelCarCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        GameScene::Install(&host.GetScene());
        StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
        StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table.json"));
        PlayerDataMgr::Instance()->OnInit("");
        carId = PlayerDataMgr::Instance()->MileageCarId();
        // A fatal failure in SetUp makes gtest skip the test body, so a car id without a template
        // stops here and does not fail later as an empty view.
        ASSERT_TRUE(CarTemplates::HasCar(carId)) << carId;
        RendererTextureMgr::Instance();

        engine::GameObject* view = host.GetScene().CreateGameObject("SettlementCarView");
        engine::GameObject* parent = host.GetScene().CreateGameObject("CarParent", &view->GetTransform());
        engine::GameObject* camera = host.GetScene().CreateGameObject("RtCamera", &view->GetTransform());
        ctrl = view->AddComponent<SettlementPanelCarCtrl>();
        // The two references are wired by hand, as this view is built in code. The car parent and
        // the camera are both children of the view, so they are shown and hidden with it.
        ctrl->m_CarParent = &parent->GetTransform();
        ctrl->m_RtCamera = camera->AddComponent<engine::Camera>();
        // The view starts hidden, so the ActiveSelf checks after opening prove that the open call
        // showed it.
        view->SetActive(false);
        host.RunFrame();
    }
    void TearDown() override { GameScene::Install(nullptr); }

    engine::HeadlessHost host{engine::HeadlessConfig{50}};
    SettlementPanelCarCtrl* ctrl = nullptr;
    int carId = 0;
};

TEST_F(SettlementPanelCarCtrlTest, ShowingPlacesThePooledMileageCarAndHidingGivesItBack) {
    // A pool of one makes the count decisive: once the view has taken the car, the pool must
    // report empty.
    ObjectPoolMgr::Instance()->CreatePool(CarTemplates::Build(carId), 1);
    CameraPreviewCars::OnSettlementPanelIsOpen(ctrl, true);
    // Kept in a local because hiding clears m_Car, while the checks after it still need the car to
    // see that it was switched off and not destroyed.
    engine::GameObject* car = ctrl->m_Car;
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<CarEntity>(), nullptr);
    EXPECT_EQ(carpaint::DrawnColourId(*car->GetComponent<CarEntity>()),
              StoreDataMgr::Instance()->GetCarTableById(carId)->defaul_color_id)
        << "drawn in its default colour";
    EXPECT_TRUE(ctrl->GetGameObject().ActiveSelf());
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_EQ(car->GetTransform().GetParent(), ctrl->m_CarParent);
    EXPECT_FLOAT_EQ(car->GetTransform().GetLocalPosition().x, SettlementPanelCarCtrl::kCarOffsetX);
    EXPECT_EQ(ctrl->m_RtCamera->targetTexture, RendererTextureMgr::Instance()->OnGetRt());
    EXPECT_FALSE(ObjectPoolMgr::Instance()->IsContains(std::to_string(carId), 0)) << "the pool's one car is out";

    // Shown again without hiding: still the one car, none left behind.
    CameraPreviewCars::OnSettlementPanelIsOpen(ctrl, true);
    // The same pointer proves that the second showing neither swapped the car nor dropped it.
    EXPECT_EQ(ctrl->m_Car, car);

    CameraPreviewCars::OnSettlementPanelIsOpen(ctrl, false);
    EXPECT_EQ(ctrl->m_Car, nullptr);
    EXPECT_FALSE(ctrl->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains(std::to_string(carId), 0)) << "back in the pool";
}

// No pool is created in this test, so showing finds no car. Hiding must then cope with an m_Car
// that is already null.
TEST_F(SettlementPanelCarCtrlTest, ACarWithNoPoolLeavesTheViewEmptyButShown) {
    CameraPreviewCars::OnSettlementPanelIsOpen(ctrl, true);
    EXPECT_EQ(ctrl->m_Car, nullptr);
    EXPECT_TRUE(ctrl->GetGameObject().ActiveSelf());
    CameraPreviewCars::OnSettlementPanelIsOpen(ctrl, false);
    EXPECT_FALSE(ctrl->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace CarGame
