// The car store page through its packaged layout: the two tabs and their grids in rows of
// three, the information block, the use buttons, what opening and leaving reset, and the
// 3D preview following the previewed car and colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CarSkillLine.h"
#include "menus_store_page/StorePageFixture.h"
#include "progress/PlayerDataMgr.h"
#include "support/LogCapture.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame::storepage {
namespace {

using storetest::Shown;
using ItemType = GlobalEnum::StoreItemType;

// Plays through the whole page with the fixture's OpenStore, LeaveStore, Tap and Click. A tap on
// an entry changes the preview held by StoreDataMgr, and the information block and the 3D car
// follow; using a car or colour changes PlayerDataMgr and makes the page and its entries redraw.
// The tests read the result from the page, its rows, carCtrl and both managers. Tap finds entries
// in the grid's active rows, so the tab listing an id has to be selected first. A tab counts as
// selected when its m_SelectedRect is shown.
class StorePanelTest : public StorePageFixture {
protected:
    bool CarTabSelected() const { return Shown(page->ChangeCarBtn->m_SelectedRect); }
    bool ColourTabSelected() const { return Shown(page->ChangeCarColorBtn->m_SelectedRect); }
};

TEST_F(StorePanelTest, EachTabListsItsWholeCatalogueInRowsOfThreeWithAShortLastRow) {
    // Subscribed before the page opens, since the notice expected below is sent during opening.
    BackTopLog backTop;
    OpenStore();
    EXPECT_TRUE(page->GetGameObject().ActiveSelf());
    EXPECT_EQ(ShopLogs(), 1);
    EXPECT_EQ(backTop.shown, std::vector<bool>{false});
    // The page shows the same render texture that the store's camera draws the 3D car into.
    EXPECT_EQ(page->m_CarRawImage->texture, RendererTextureMgr::Instance()->OnGetRt());

    // Rows are the entries divided by three, rounded up: 8 colours make 3 rows with 2 in the last,
    // 7 cars make 3 rows with 1. The colours come first because the page opens on the cars, so
    // both clicks really switch tabs.
    const struct {
        const char* tab;
        int state;
        ItemType type;
        int firstId;
        size_t entries;
        int rows;
        int inLastRow;
    } tabs[] = {
        {"StoreColorTabBtn", 1, ItemType::CarColor, 1101, 8, 3, 2},
        {"StoreCarTabBtn", 0, ItemType::Car, 1001, 7, 3, 1},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ASSERT_TRUE(Click(t.tab));
        EXPECT_EQ(page->m_State, t.state);
        EXPECT_EQ(CarTabSelected(), t.state == 0);
        EXPECT_EQ(ColourTabSelected(), t.state == 1);
        ASSERT_EQ(page->_data.size(), t.entries);
        for (size_t i = 0; i < t.entries; ++i) {
            EXPECT_EQ(page->_data[i].ItemType, t.type);
            // Ids in the catalogue run on without gaps, so the entry at index i has the id firstId
            // + i.
            EXPECT_EQ(page->_data[i].Table->id, t.firstId + static_cast<int>(i)) << "catalogue order";
        }
        EXPECT_EQ(page->StoreScroller->GetNumberOfCells(), t.rows);

        const std::vector<StoreCellView*> rows = Rows();
        // An assertion, since the loop below indexes rows by the expected count.
        ASSERT_EQ(rows.size(), static_cast<size_t>(t.rows)) << "every row is in view";
        for (int r = 0; r < t.rows; ++r) {
            ASSERT_NE(rows[r], nullptr);
            EXPECT_EQ(rows[r]->GetGameObject().GetComponent<engine::RectTransform>()->sizeDelta.y,
                      StorePanel::kRowSize);
            // A short row has three slots as well; the surplus ones are there but empty.
            ASSERT_EQ(rows[r]->rowCellViews.size(), 3u);
            for (int c = 0; c < 3; ++c) {
                StoreItem* e = rows[r]->rowCellViews[c];
                const int index = r * 3 + c;
                // For the cars, the last row is r = 2 with one entry: column 0 has index 6 and
                // shows id 1007, while columns 1 and 2 hide their container and report no id.
                const bool filled = r < t.rows - 1 || c < t.inLastRow;
                EXPECT_EQ(e->m_Container->ActiveSelf(), filled) << "row " << r << " column " << c;
                EXPECT_EQ(e->Id(), filled ? std::optional<int>(t.firstId + index) : std::nullopt);
            }
        }
    }
    EXPECT_EQ(ShopLogs(), 1) << "tabs log nothing";
    EXPECT_EQ(backTop.shown.size(), 1u);
}

TEST_F(StorePanelTest, OpeningAgainAfterTheColoursTabShowsTheCarsTabAtTheTop) {
    OpenStore();
    ASSERT_TRUE(Click("StoreColorTabBtn"));
    page->StoreScroller->SetScrollPosition(page->StoreScroller->GetScrollSize());
    // If the grid could not scroll, finding it at the top after reopening would prove nothing.
    ASSERT_GT(page->StoreScroller->GetScrollPosition(), 0.0f) << "the grid can scroll";
    LeaveStore();
    EXPECT_FALSE(page->GetGameObject().ActiveSelf());
    EXPECT_EQ(ShopLogs(), 1) << "hiding logs nothing";

    BackTopLog backTop;
    EventManager::OnShowBackTopNotify.BroadCastEvent(true);  // the song list showed it meanwhile
    OpenStore();
    EXPECT_EQ(page->m_State, 0);
    EXPECT_TRUE(CarTabSelected());
    EXPECT_FALSE(ColourTabSelected());
    EXPECT_EQ(page->_data.size(), 7u);
    EXPECT_EQ(page->StoreScroller->GetScrollPosition(), 0.0f);
    // The first value is the test's own broadcast, the second is the page hiding the button again
    // on opening.
    EXPECT_EQ(backTop.shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(ShopLogs(), 2);
}

TEST_F(StorePanelTest, TheInformationBlockShowsThePreviewedCarsSkillAndWhetherItIsInUse) {
    OpenStore();
    const struct {
        int id;
        const char* line;  // empty: the line is hidden
    } cases[] = {
        {1002, "ScoreBonus +10%"},
        {1003, "CoinBonus +20%"},
        {1005, "ScoreBonus +25%"},
        {1004, "SmashObstacles +1"},
        {1001, ""},
    };
    // Car 1001 comes last, after cars with a skill, so its missing line shows that a visible line
    // is hidden again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Tap(c.id, "PreviewBtn"));
        // The line is hidden through the scale of its parent, so that scale is read here.
        const engine::Transform* lineParent = page->m_CarDataText->GetTransform().GetParent();
        const bool lineShown = lineParent->GetLocalScale().x == 1.0f;
        EXPECT_EQ(lineShown, c.line[0] != '\0');
        if (lineShown) {
            EXPECT_EQ(page->m_CarDataText->text, c.line);
        }
        // The taps only preview, so the car in use stays 1001 throughout.
        const bool inUse = c.id == 1001;
        EXPECT_EQ(Shown(page->m_CarInuseRect), inUse);
        EXPECT_EQ(Shown(page->m_CarUseBtn), !inUse);
    }
}

TEST_F(StorePanelTest, SkillLinesWriteNumbersWithoutTrailingZeros) {
    // Kinds 1 and 2 are written as percentages, so 0.125 becomes 12.5%; kind 3 is written as it
    // stands, and kind 0 gives no text. An unknown kind is shown by its number. Floats such as 0.1
    // are not exact, yet the text must read 10.
    const struct {
        int type;
        float num;
        const char* line;
    } cases[] = {
        {0, 0.3f, ""},
        {1, 0.1f, "ScoreBonus +10%"},
        {1, 0.125f, "ScoreBonus +12.5%"},
        {2, 0.2f, "CoinBonus +20%"},
        {2, 1.0f, "CoinBonus +100%"},
        {3, 1.0f, "SmashObstacles +1"},
        {3, 2.5f, "SmashObstacles +2.5"},
        {9, 0.5f, "9 +0.5"},  // a kind this build does not know
    };
    for (const auto& c : cases) {
        CarTable car;
        car.skill_type = c.type;
        car.skill_num = c.num;
        EXPECT_EQ(CarSkillLine::Of(car), c.line) << c.type << " " << c.num;
    }
}

TEST_F(StorePanelTest, ThePreviewCarFollowsTapsOnCarsAndColoursAndLeavingPutsItAway) {
    // A colour other than the default 1101, so that the colour in use can be told from the car's
    // default.
    PlayerDataMgr::Instance()->OnChangeCarUsedColor(1001, 1105);
    StoreDataMgr::Instance()->OnChangePreviewCarId(1006);  // left over from another page
    OpenStore();
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1001);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1105);
    ASSERT_TRUE(carCtrl->GetGameObject().ActiveSelf());
    // Kept to check later that this very object goes back to the pool.
    engine::GameObject* first = carCtrl->m_Car;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "1001");
    EXPECT_EQ(first->GetTransform().GetParent(), carCtrl->m_CarParent);
    EXPECT_EQ(first->GetTransform().GetLocalPosition(), StorePanelCarCtrl::kCarLocalPosition);
    EXPECT_TRUE(AllOnLayer(*first, StorePanelCarCtrl::kCarLayerName));
    EXPECT_TRUE(carCtrl->m_Camera->DrawsLayer(first->GetLayer()));
    EXPECT_EQ(carCtrl->m_Camera->targetTexture, RendererTextureMgr::Instance()->OnGetRt());
    EXPECT_EQ(PaintedColour(), 1105) << "the car in use in its colour in use";
    EXPECT_TRUE(Shown(page->m_CarInuseRect));

    // A car: rebuilt as that car in its own colour in use; the previous one goes back.
    PlayerDataMgr::Instance()->OnChangeCarUsedColor(1004, 1107);
    ASSERT_TRUE(Tap(1004, "PreviewBtn"));
    ASSERT_NE(carCtrl->m_Car, nullptr);
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1004");
    // The 3D car wears the colour the player uses on it, 1107, although the preview colour checked
    // below is the default 1104. The two are separate values.
    EXPECT_EQ(PaintedColour(), 1107);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(AllOnLayer(*first, "Default")) << "returned on the layer everyone draws";
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1104) << "the previewed car's default colour";
    EXPECT_FALSE(Shown(page->m_CarInuseRect));
    EXPECT_TRUE(Shown(page->m_CarUseBtn));

    // A colour: the same car, repainted.
    engine::GameObject* second = carCtrl->m_Car;
    ASSERT_TRUE(Click("StoreColorTabBtn"));
    ASSERT_TRUE(Tap(1102, "PreviewBtn"));
    // The same object as before: a colour repaints the car and does not fetch another from the
    // pool.
    EXPECT_EQ(carCtrl->m_Car, second);
    EXPECT_EQ(PaintedColour(), 1102);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1004);

    // Leaving: the preview is the car in use again and the 3D car is back in the pool.
    LeaveStore();
    // The preview had been 1004 in colour 1102; leaving drops both for the car in use and its
    // colour, and the player's choice is untouched.
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1001);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1105);
    EXPECT_EQ(carCtrl->m_Car, nullptr);
    EXPECT_FALSE(carCtrl->GetGameObject().ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(AllOnLayer(*second, "Default"));
    EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains("1004", 1)) << "both copies wait again";
    EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains("1001", 1));

    // Previewing while the store is hidden moves no 3D car.
    StoreDataMgr::Instance()->OnChangePreviewCarId(1003);
    // The notice that would build a car in an open store finds the view hidden.
    EventManager::OnStoreCreateCarNotify.BroadCastEvent(1003);
    EXPECT_EQ(carCtrl->m_Car, nullptr);
}

TEST_F(StorePanelTest, ThePagesUseButtonPutsThePreviewedCarToUseAndEveryoneRedraws) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangeCarUsedColor(1004, 1107);  // using it again resets that
    OpenStore();
    ASSERT_TRUE(Tap(1004, "PreviewBtn"));
    // Unlike an entry's use button, the page's one has no row of its own and acts on the previewed
    // car, hence the tap on 1004 first.
    ASSERT_TRUE(Click("StoreCarUseBtn"));
    EXPECT_EQ(player->CurCarId(), 1004);
    EXPECT_EQ(player->GetCarUsedColor(1004), 1104);
    EXPECT_TRUE(Shown(page->m_CarInuseRect));
    EXPECT_FALSE(Shown(page->m_CarUseBtn));
    // The entries were not used themselves; they redraw because the car in use changed.
    EXPECT_TRUE(Shown(Entry(1004)->m_InUseRect));
    EXPECT_TRUE(Shown(Entry(1001)->m_UseBtn));
    ASSERT_NE(carCtrl->m_Car, nullptr);
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1004");
    // The car was previewed in 1107, so using it has to repaint the 3D car as well.
    EXPECT_EQ(PaintedColour(), 1104);
}

TEST_F(StorePanelTest, AnEntrysUseButtonsPutItsCarToUseOrGiveItsColourToThePreviewedCar) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    OpenStore();
    // No preview tap comes first: using an entry also makes its car the previewed one, which the
    // block and the 3D car then show.
    ASSERT_TRUE(Tap(1003, "UseBtn"));
    EXPECT_EQ(player->CurCarId(), 1003);
    EXPECT_TRUE(Shown(page->m_CarInuseRect)) << "the block follows the car put to use";
    EXPECT_EQ(page->m_CarDataText->text, "CoinBonus +20%");
    ASSERT_NE(carCtrl->m_Car, nullptr);
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1003");

    // A colour used while another car is previewed goes to that car, not the car in use.
    ASSERT_TRUE(Tap(1005, "PreviewBtn"));
    // Colour 1106 has no entry in the grid until this tab is selected.
    ASSERT_TRUE(Click("StoreColorTabBtn"));
    ASSERT_TRUE(Tap(1106, "UseBtn"));
    EXPECT_EQ(player->GetCarUsedColor(1005), 1106);
    EXPECT_EQ(player->GetCarUsedColor(1003), 1103);
    EXPECT_EQ(player->CurCarId(), 1003);
    EXPECT_EQ(carCtrl->m_Car->GetName(), "1005") << "the redraw keeps the previewed car";
    EXPECT_EQ(PaintedColour(), 1106);
    // The block describes the previewed car 1005, while 1003 is the one in use.
    EXPECT_FALSE(Shown(page->m_CarInuseRect));
}

TEST_F(StorePanelTest, AHiddenPageHearsNothingAndWiresItsButtonsOnceWhenShownAgain) {
    OpenStore();
    LeaveStore();
    // A marker text: car 1002 has a skill line, so a page that still listened would overwrite it.
    page->m_CarDataText->text = "untouched";
    EventManager::OnStoreCreateCarNotify.BroadCastEvent(1002);
    EventManager::OnChangeTheCarUsedNotify.BroadCastEvent();
    EXPECT_EQ(page->m_CarDataText->text, "untouched");

    // With this the page has been opened three times, so a handler added on each opening and not
    // removed would fire more than once per click.
    OpenStore();
    LeaveStore();
    OpenStore();
    // Created after the last opening, so it counts just the use made by the click below.
    storetest::PreviewLog log;
    ASSERT_TRUE(Tap(1002, "PreviewBtn"));
    ASSERT_TRUE(Click("StoreCarUseBtn"));
    EXPECT_EQ(log.carUsedChanges, 1) << "one use per click";
    EXPECT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1002);
}

}  // namespace
}  // namespace CarGame::storepage
