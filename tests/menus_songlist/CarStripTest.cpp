// The song list page's car strip: both arrows step through every car of the catalogue
// and wrap at the ends, the preview (the store's preview car and the 3D car sliding in
// under the page's car view) follows, the skill line, in-use mark and use button are
// drawn for the car shown, and the use button puts it to use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CarTable.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "game/camera/CameraCtrl.h"
#include "game/previews/CameraPreviewCars.h"
#include "game/previews/MusicListPanelCarCtrl.h"
#include "menus_songlist/SongListFixture.h"
#include "support/CarPaint.h"
#include "ui/widgets/UIButton.h"

namespace CarGame::songlisttest {
namespace {

// Cars of that id waiting in the pools.
int Waiting(int carId) {
    int n = 0;
    while (ObjectPoolMgr::Instance()->IsContains(std::to_string(carId), n)) ++n;
    return n;
}

class CarStripTest : public SongListFixture {
protected:
    void SetUp() override {
        SongListFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(root->m_CameraCtrl, nullptr);
        car = root->m_CameraCtrl->m_HomeCarCtrl;
        ASSERT_NE(car, nullptr) << "the camera rig builds the page's car view";
        cars = &*StoreDataMgr::Instance()->CarTableList();
        ASSERT_EQ(cars->size(), 7u);
    }
    int IdAt(int index) const { return (*cars)[static_cast<size_t>(index)].id; }
    // Runs past the slides: out (0.5 s) and in (0.5 s).
    void Settle() { Run(60); }
    static bool Shown(const engine::Component* c) { return c->GetTransform().GetLocalScale().x == 1.0f; }

    MusicListPanelCarCtrl* car = nullptr;
    const std::vector<CarTable>* cars = nullptr;
};

TEST_F(CarStripTest, BothArrowsStepThroughEveryCarWrappingAtTheEnds) {
    ASSERT_EQ(PlayerDataMgr::Instance()->CurCarId(), IdAt(0));
    EXPECT_EQ(page->m_CarIndex, 0) << "opens on the car in use";
    // Left from the first car wraps to the last and walks down to the first again.
    std::vector<int> left;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarLeftBtn"));
        left.push_back(page->m_CarIndex);
    }
    EXPECT_EQ(left, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    // Right from the first walks up to the last and wraps to the first.
    std::vector<int> right;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
        right.push_back(page->m_CarIndex);
    }
    EXPECT_EQ(right, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarLeftBtn"));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarLeftBtn"));
    EXPECT_EQ(page->m_CarIndex, 5);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
    EXPECT_EQ(page->m_CarIndex, 0);
}

TEST_F(CarStripTest, ThePreviewAndTheStripFollowEachCarShown) {
    ASSERT_NE(page->m_CarDataText, nullptr);
    ASSERT_NE(page->m_CarRawImage, nullptr);
    ASSERT_NE(RendererTextureMgr::Instance()->OnGetRt(), nullptr);
    EXPECT_EQ(page->m_CarRawImage->texture, RendererTextureMgr::Instance()->OnGetRt());
    EXPECT_EQ(car->m_RtCamera->targetTexture, RendererTextureMgr::Instance()->OnGetRt());
    EXPECT_TRUE(car->GetGameObject().ActiveInHierarchy());

    // The packaged cars' skills, in catalogue order.
    const std::vector<std::string> lines{"",
                                         "ScoreBonus +10%",
                                         "CoinBonus +20%",
                                         "SmashObstacles +1",
                                         "ScoreBonus +25%",
                                         "CoinBonus +50%",
                                         "SmashObstacles +2"};
    engine::Transform* lineFrame = page->m_CarDataText->GetTransform().GetParent();
    PlayerDataMgr::Instance()->OnChangeCarUsedColor(IdAt(3), 1107);  // not its default colour
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE("car index " + std::to_string(index));
        if (index > 0) {
            ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
        }
        Settle();
        const int id = IdAt(index);
        EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), id);
        EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(),
                  (*cars)[static_cast<size_t>(index)].defaul_color_id);
        ASSERT_NE(car->m_Car, nullptr);
        EXPECT_EQ(car->m_Car->GetName(), std::to_string(id));
        ASSERT_NE(car->m_Car->GetComponent<CarEntity>(), nullptr);
        EXPECT_EQ(carpaint::DrawnColourId(*car->m_Car->GetComponent<CarEntity>()),
                  PlayerDataMgr::Instance()->GetCarUsedColor(id))
            << "drawn in its colour in use";
        EXPECT_EQ(car->m_Car->GetTransform().GetParent(), car->m_CarParent);
        EXPECT_FLOAT_EQ(car->m_Car->GetTransform().GetLocalPosition().x, 0.0f) << "slid in";
        EXPECT_EQ(page->m_CarDataText->text, lines[static_cast<size_t>(index)]);
        EXPECT_EQ(lineFrame->GetLocalScale().x, index == 0 ? 0.0f : 1.0f);
        EXPECT_EQ(Shown(page->m_CarInuseRect), index == 0);
        EXPECT_EQ(Shown(page->m_CarUseBtn), index != 0);
    }
    // Every car but the one shown is back in the pools.
    for (int index = 0; index < 6; ++index) EXPECT_GT(Waiting(IdAt(index)), 0) << IdAt(index);

    // Using the car shown: it becomes the car in use, the mark shows, the button hides.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarUseBtn"));
    EXPECT_EQ(PlayerDataMgr::Instance()->CurCarId(), IdAt(6));
    EXPECT_TRUE(Shown(page->m_CarInuseRect));
    EXPECT_FALSE(Shown(page->m_CarUseBtn));
    // Stepping away shows the button again; showing the page again opens on the new car.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
    EXPECT_FALSE(Shown(page->m_CarInuseRect));
    Show(false);
    Show(true);
    EXPECT_EQ(page->m_CarIndex, 6);
}

TEST_F(CarStripTest, QuickStepsShowOnlyTheLastCarAndHidingMidSlideGivesEveryCarBack) {
    Settle();
    const int first = IdAt(0);
    const int waitingFirst = Waiting(first);
    // Three steps within one slide: the car shown slides out once, the last one comes in.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
        Run(5);
    }
    engine::GameObject* leaving = car->m_Car;
    ASSERT_NE(leaving, nullptr);
    EXPECT_EQ(leaving->GetName(), std::to_string(first)) << "still sliding out";
    // The next car to appear is the last one chosen; none of the skipped ones shows.
    ASSERT_TRUE(host->RunUntil([&] { return car->m_Car != leaving; }, 60));
    ASSERT_NE(car->m_Car, nullptr);
    EXPECT_EQ(car->m_Car->GetName(), std::to_string(IdAt(3)));
    Settle();
    EXPECT_FLOAT_EQ(car->m_Car->GetTransform().GetLocalPosition().x, 0.0f);
    EXPECT_EQ(Waiting(first), waitingFirst + 1);
    EXPECT_EQ(Waiting(IdAt(1)), waitingFirst + 1) << "the skipped cars never left the pools";
    EXPECT_EQ(Waiting(IdAt(2)), waitingFirst + 1);

    // Hidden in the middle of a slide: the car goes back and the waiting one never comes.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"));
    Run(5);
    page->OnShowPanel(false);
    CameraPreviewCars::OnMusicListPanelIsOpen(car, false);
    Settle();
    EXPECT_EQ(car->m_Car, nullptr);
    EXPECT_FALSE(car->GetGameObject().ActiveSelf());
    for (int index = 0; index < 7; ++index) EXPECT_EQ(Waiting(IdAt(index)), waitingFirst + 1) << IdAt(index);
}

}  // namespace
}  // namespace CarGame::songlisttest
