// The store's 3D car view on its own terms: tablets go without the reflections, other
// devices get them at the resolution their memory allows with the probe mirroring the
// camera, the turntable turns at its speed, and a car missing from the pools or a page
// without its entry template leaves things empty but safe.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ReflectionProbe.h"
#include "game/flow/GameRoot.h"
#include "menus_store_page/StorePageFixture.h"
#include "support/LogCapture.h"

namespace CarGame::storepage {
namespace {

// Checks StorePanelCarCtrl in four settings: its model-name test without a scene, the reflection
// probe on several devices, the normal store page, and a page whose entry template cannot be
// loaded. The fixture's SetUp calls ConfigureDevice and AssetsDir while building the scene, so the
// subclasses vary the surroundings by overriding those. The tests then open the store, tap entries
// or run frames, and read the state of carCtrl.
TEST(StorePanelCarCtrlModelTest, APadIsAModelNameContainingPadInAnyCaseWithSpacesAround) {
    // Blanks around the name and letter case make no difference, but a blank inside does: "pa d"
    // is no match. An empty model counts as not a pad.
    const struct {
        const char* model;
        bool pad;
    } cases[] = {
        {"My-PAD 10", true}, {"  my-pad 10  ", true}, {"\tiPad Pro\n", true},
        {"Pixel 7", false},  {"desktop", false},      {"", false},
        {"pa d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorePanelCarCtrl::IsPadModel(c.model), c.pad) << '"' << c.model << '"';
}

// One device and what is expected of it; resolution is 0 and not looked at where the probe is
// unused.
struct Device {
    const char* model;
    int memoryMB;
    bool probeUsed;
    int resolution;  // when used
};

class StorePanelCarCtrlDeviceTest : public StorePageFixture, public ::testing::WithParamInterface<Device> {
protected:
    // SetUp calls this after the scene is made and before the camera rig and the page exist, so
    // the view starts out with these values.
    void ConfigureDevice(engine::Application& app) override {
        app.SetDeviceModel(GetParam().model);
        app.SetSystemMemorySizeMB(GetParam().memoryMB);
        // The root reads the memory at its creation; it is found, not created, by the view.
        engine::GameObject* root = ui->Scene().CreateGameObject("GameRoot");
        root->AddComponent<GameRoot>()->m_StartUpLoading = false;
    }
};

TEST_P(StorePanelCarCtrlDeviceTest, TheProbeIsUsedOffTabletsAtTheResolutionMemoryAllowsAndMirrorsTheCamera) {
    const Device& d = GetParam();
    engine::ReflectionProbe* probe = carCtrl->m_Probe;
    ASSERT_NE(probe, nullptr);
    // A place the mirroring would not produce from the camera positions below, so a probe still
    // found there has not been moved.
    const engine::Vector3 parked{7.0f, 7.0f, 7.0f};
    probe->GetTransform().SetLocalPosition(parked);
    OpenStore();
    ASSERT_NE(carCtrl->m_Car, nullptr);
    // The tablet flag and the use of the probe are opposites, so one expected value serves both
    // checks.
    EXPECT_EQ(carCtrl->m_IsIpad, !d.probeUsed);
    EXPECT_EQ(probe->GetGameObject().ActiveSelf(), d.probeUsed);

    engine::Transform& camera = carCtrl->m_Camera->GetTransform();
    camera.SetLocalPosition({0.25f, 1.5f, -5.0f});
    carCtrl->m_Car->GetTransform().SetLocalPosition({0.5f, 0.2f, 0.0f});
    ui->Run(1);
    if (d.probeUsed) {
        EXPECT_EQ(probe->GetResolution(), d.resolution);
        const engine::Vector3 p = probe->GetTransform().GetLocalPosition();
        EXPECT_FLOAT_EQ(p.x, 0.25f);
        // The camera's height is mirrored at the car's: 2 * 0.2 - 1.5 = -1.1, while x and z are
        // the camera's own. The car's x of 0.5 must have no influence.
        EXPECT_FLOAT_EQ(p.y, 2.0f * 0.2f - 1.5f);
        EXPECT_FLOAT_EQ(p.z, -5.0f);
        camera.SetLocalPosition({1.0f, 3.0f, -4.0f});
        ui->Run(1);
        EXPECT_FLOAT_EQ(probe->GetTransform().GetLocalPosition().y, 2.0f * 0.2f - 3.0f) << "every frame";
    } else {
        ui->Run(5);
        EXPECT_EQ(probe->GetTransform().GetLocalPosition(), parked) << "never moved";
    }
}

// The two tablets differ in memory to show that a large memory does not bring the probe back. The
// other two rows share a model and differ in memory alone, which decides the resolution.
INSTANTIATE_TEST_SUITE_P(
    Devices, StorePanelCarCtrlDeviceTest,
    ::testing::Values(Device{" My-PAD 10 ", 8192, false, 0}, Device{"my-pad 10", 1024, false, 0},
                      Device{"Pixel 7", 8192, true, StorePanelCarCtrl::kProbeResolution},
                      Device{"Pixel 7", 2048, true, StorePanelCarCtrl::kSmallMemoryProbeResolution}));

class StorePanelCarCtrlTest : public StorePageFixture {};

TEST_F(StorePanelCarCtrlTest, TheTurntableTurnsAboutTheUpAxisAtItsSpeedWhileShown) {
    // Fixed here so that the expected angle does not depend on the packaged speed.
    carCtrl->m_RotateSpeed = 45.0f;
    OpenStore();
    const engine::Quaternion before = carCtrl->m_CarParent->GetLocalRotation();
    ui->Run(10);  // 0.2 s: 9 degrees
    // Multiplying by the inverse of the earlier rotation takes out whatever angle the turntable
    // had reached while the store was opening.
    const engine::Quaternion turn = carCtrl->m_CarParent->GetLocalRotation() * before.Inverse();
    const engine::Vector3 ahead = turn * engine::Vector3{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f) << "about the up axis only";
    // The angle runs from the z axis towards x, so a turn of 45 * 0.2 = 9 degrees must come out
    // positive.
    EXPECT_NEAR(std::atan2(ahead.x, ahead.z) * 180.0f / 3.14159265f, 9.0f, 1e-3f);

    LeaveStore();
    // Read after LeaveStore has run its frame, so the comparison covers just the hidden time.
    const engine::Quaternion stopped = carCtrl->m_CarParent->GetLocalRotation();
    ui->Run(10);
    const engine::Quaternion still = carCtrl->m_CarParent->GetLocalRotation();
    EXPECT_EQ(still.x, stopped.x);
    EXPECT_EQ(still.y, stopped.y);
    EXPECT_EQ(still.w, stopped.w);
}

TEST_F(StorePanelCarCtrlTest, ACarMissingFromThePoolsLeavesTheViewEmptyWithALogLine) {
    // Both copies of car 1002 are taken elsewhere (the level's car, the song list's).
    ObjectPoolMgr::Instance()->GetObjectFromPool("1002");
    ObjectPoolMgr::Instance()->GetObjectFromPool("1002");
    OpenStore();
    testing_support::LogCapture log;
    // The pool has no copy of 1002 left to give, so the view must let go of the car it showed and
    // hold none.
    ASSERT_TRUE(Tap(1002, "PreviewBtn"));
    // A colour arriving while there is no car to paint must do no harm. The cast is needed because
    // the event carries a non-const pointer and the catalogue returns a const one.
    EventManager::OnStorePreviewCarColorNotify.BroadCastEvent(
        const_cast<CarColorTable*>(StoreDataMgr::Instance()->GetColorTableById(1103)));
    const std::string out = log.Take();
    EXPECT_EQ(carCtrl->m_Car, nullptr);
    EXPECT_EQ(carCtrl->m_CarEntity, nullptr);
    EXPECT_NE(out.find("no pooled car 1002"), std::string::npos) << out;
    EXPECT_TRUE(carCtrl->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Tap(1003, "PreviewBtn"));
    ASSERT_NE(carCtrl->m_Car, nullptr) << "the next car shows again";
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1003");
}

// A page layout naming an entry template that does not exist.
class StorePanelWithoutEntriesTest : public StorePageFixture {
protected:
    // Runs inside SetUp, when folder already exists as a member. The whole packaged folder is
    // copied first and a single layout then overwritten, so everything else loads as usual.
    std::string AssetsDir() override {
        const std::string packaged = QUORRAND_TEST_SHARE_DIR "/assets";
        std::filesystem::copy(packaged, folder.Path(), std::filesystem::copy_options::recursive);
        // The page gets just its scroll list and the template name: no tabs, texts or use button.
        folder.Write("ui/StorePanel.layout.json", R"({
  "name": "StorePanel",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "StorePanel", "StoreScroller": "StoreScroller", "StoreItem": "ui/NoSuchEntry"}
  ],
  "children": [
    {"name": "StoreScroller", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "ScrollList"}]}
  ]
})");
        return folder.Path().string();
    }
    // Must outlast the scene that reads from it; TearDown drops the scene before members are
    // destroyed.
    uitest::TempFolder folder;
};

TEST_F(StorePanelWithoutEntriesTest, TheGridStaysEmptyWithALogLineAndThePageStillWorks) {
    testing_support::LogCapture log;
    OpenStore();
    // Called directly because this layout has no tab button to click.
    page->OnChangePanelState(1);
    const std::string out = log.Take();
    // The eight colours are still collected as data; it is the grid that stays without cells.
    EXPECT_EQ(page->_data.size(), 8u);
    EXPECT_EQ(page->StoreScroller->GetNumberOfCells(), 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_NE(out.find("cannot load the entry template ui/NoSuchEntry"), std::string::npos) << out;
    // The 3D car comes from the store's open notice and not from the grid, so it does not depend
    // on the entry template.
    ASSERT_NE(carCtrl->m_Car, nullptr) << "the 3D car still shows the car in use";
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1001");
    EXPECT_EQ(ShopLogs(), 1);
}

}  // namespace
}  // namespace CarGame::storepage
