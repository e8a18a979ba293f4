// The ready store on the ready screen: opened from the store button, its two tabs, the
// size emphasis of the previewed entry after a tap, closing, and starting with it open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/StoreDataMgr.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "menus/StoreItem.h"
#include "menus_store/StoreFixture.h"
#include "ui/framework/UIPath.h"
#include "ui/screens/playing/ReadyPanel.h"
#include "ui/screens/playing/ReadyStorePanel.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using storetest::ScaleOf;
using storetest::Shown;
using ItemType = GlobalEnum::StoreItemType;

// Opens the ready store through its button and checks the rows, the cells now in view and the
// previewed car. Cells are reused as the list scrolls or changes tab, so tests look entries up by
// id each time instead of keeping pointers.
class ReadyStoreTest : public uitest::SubPanelFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first; the catalogue and the new player follow, so both are
        // in place before a test opens the screen.
        SubPanelFixture::SetUp();
        storetest::LoadCatalogueAndNewPlayer();
    }

    // The ready screen with its store opened by the store button, entries drawn.
    ReadyStorePanel* OpenStore() {
        // Also fills the ready member, which tests read later. A missing store panel is reported
        // but not fatal here, so the returned pointer can be null.
        PlayingPanel* p = Open();
        ready = p->m_Ctrl->ReadyPanel;
        EXPECT_NE(ready->m_ReadyStorePanel, nullptr);
        EXPECT_TRUE(Click("StoreBtn"));
        ui->Run(2);  // the entry template arrives
        return ready->m_ReadyStorePanel;
    }
    // Covers only the cells the scroller has active, which can be fewer than the rows in _data. A
    // cell that is not a StoreItem comes back as null, and callers have to allow for that.
    std::vector<StoreItem*> Entries(ReadyStorePanel* store) {
        std::vector<StoreItem*> out;
        for (engine::ScrollListCellView* c : store->StoreScroller->GetActiveCellViews())
            out.push_back(dynamic_cast<StoreItem*>(c));
        return out;
    }
    // Returns null when the id has no cell in view. That is a normal answer after scrolling, and
    // one test relies on it.
    StoreItem* Entry(ReadyStorePanel* store, int id) {
        for (StoreItem* e : Entries(store))
            if (e != nullptr && e->Id() == id) return e;
        return nullptr;
    }
    ::testing::AssertionResult Tap(StoreItem* entry, const char* button) {
        // A missing entry becomes a readable test failure instead of a null dereference.
        if (entry == nullptr) return ::testing::AssertionFailure() << "no such entry in view";
        return storetest::ClickObject(
            ui->Scene(), UIPath::Find(entry->GetGameObject(), std::string("Container/") + button));
    }
    // Every visible entry stands at 0.88 except the one with that id, at full size.
    void ExpectOnlyEnlarged(ReadyStorePanel* store, int id) {
        // With an id that is not in view, this demands that every visible entry is small, which is
        // how the scrolling test uses it.
        for (StoreItem* e : Entries(store)) {
            ASSERT_NE(e, nullptr);
            EXPECT_FLOAT_EQ(ScaleOf(e), e->Id() == id ? 1.0f : StoreItem::kUnselectedScale)
                << "entry " << *e->Id();
        }
    }
    static constexpr int kGrowFrames = 13;  // a quarter second and a frame to spare

    // Null until OpenStore has run.
    ReadyPanel* ready = nullptr;
};

TEST_F(ReadyStoreTest, OpeningListsEveryCarAndResetsThePreviewToTheCarInUseInItsColour) {
    // The car in use gets a colour of its own and the preview is left on another car. Opening the
    // store has to replace the stale preview with 1001 and pick up 1105.
    PlayerDataMgr::Instance()->OnChangeCarUsedColor(1001, 1105);
    StoreDataMgr::Instance()->OnChangePreviewCarId(1006);  // left over from elsewhere
    // Listening starts before the store opens, so the log also catches the car created while the
    // entries are first drawn.
    storetest::PreviewLog log;
    ReadyStorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->GetGameObject().ActiveSelf());
    EXPECT_EQ(store->m_State, 0);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1001);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1105);
    ASSERT_EQ(store->_data.size(), 7u);
    // The seven rows carry the consecutive ids 1001 to 1007, so the index alone gives the expected
    // id.
    for (size_t i = 0; i < store->_data.size(); ++i) {
        EXPECT_EQ(store->_data[i].ItemType, ItemType::Car);
        EXPECT_EQ(store->_data[i].Table->id, 1001 + static_cast<int>(i));
    }
    EXPECT_TRUE(Shown(store->ChangeCarBtn->m_SelectedRect));
    EXPECT_FALSE(Shown(store->ChangeCarColorBtn->m_SelectedRect));

    const std::vector<StoreItem*> entries = Entries(store);
    ASSERT_GE(entries.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->Id(), 1001 + static_cast<int>(i)) << "rows in catalogue order";
        EXPECT_EQ(entries[i]->GetGameObject().GetComponent<engine::RectTransform>()->sizeDelta.x,
                  ReadyStorePanel::kCellSize);
    }
    // Comparing the whole list shows that the car was created once, and that the stale 1006 was
    // not built first.
    EXPECT_EQ(log.createdCars, std::vector<int>{1001}) << "drawing the previewed entry rebuilds the 3D car";
    ui->Run(kGrowFrames);
    ExpectOnlyEnlarged(store, 1001);
}

TEST_F(ReadyStoreTest, TheColourTabListsEveryColourAndTheStoreReopensOnTheCarsTab) {
    ReadyStorePanel* store = OpenStore();
    ui->Run(kGrowFrames);
    ASSERT_TRUE(Click("ChangeCarColorBtn"));
    EXPECT_EQ(store->m_State, 1);
    ASSERT_EQ(store->_data.size(), 8u);
    for (const StoreScrollerData& row : store->_data) EXPECT_EQ(row.ItemType, ItemType::CarColor);
    EXPECT_TRUE(Shown(store->ChangeCarColorBtn->m_SelectedRect));
    EXPECT_FALSE(Shown(store->ChangeCarBtn->m_SelectedRect));
    // A new player drives with colour 1101, so that entry must carry the in-use mark and, after
    // growing, be the only large one.
    StoreItem* inUse = Entry(store, 1101);
    ASSERT_NE(inUse, nullptr);
    EXPECT_TRUE(Shown(inUse->m_InUseRect));
    // Cells reused from the cars tab start small again; only the previewed colour grows.
    ui->Run(kGrowFrames);
    ExpectOnlyEnlarged(store, 1101);

    // The store is closed while on the colours tab, so finding the cars tab afterwards shows that
    // opening resets it.
    ASSERT_TRUE(Click("StoreCloseBtn"));
    ASSERT_TRUE(Click("StoreBtn"));
    EXPECT_EQ(store->m_State, 0);
    EXPECT_EQ(store->_data.size(), 7u);
    EXPECT_TRUE(Shown(store->ChangeCarBtn->m_SelectedRect));
    // Going to the colours and back must rebuild the rows from the cars, not leave the colour rows
    // in place.
    ASSERT_TRUE(Click("ChangeCarColorBtn"));
    ASSERT_TRUE(Click("ChangeCarBtn"));
    EXPECT_EQ(store->_data.size(), 7u);
    EXPECT_EQ(store->_data[0].ItemType, ItemType::Car);
}

TEST_F(ReadyStoreTest, AfterATapTheTappedEntryGrowsInAQuarterSecondAndTheOthersStandAt088) {
    ReadyStorePanel* store = OpenStore();
    ui->Run(kGrowFrames);
    ASSERT_TRUE(Tap(Entry(store, 1003), "PreviewBtn"));
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1003);
    EXPECT_FLOAT_EQ(ScaleOf(Entry(store, 1001)), StoreItem::kUnselectedScale)
        << "the former one shrinks at once";
    // 13 / 2 is 6 frames, or 0.12 s of the quarter second. A steady growth from 0.88 to 1 would be
    // at about 0.94 by then, so the bounds leave room on both sides while ruling out a jump to
    // full size.
    ui->Run(kGrowFrames / 2);
    const float midway = ScaleOf(Entry(store, 1003));
    EXPECT_GT(midway, 0.9f);
    EXPECT_LT(midway, 0.98f);
    // The other 7 frames complete the 13, by which time the growth must have finished.
    ui->Run(kGrowFrames - kGrowFrames / 2);
    ExpectOnlyEnlarged(store, 1003);
}

TEST_F(ReadyStoreTest, EntriesScrolledIntoViewStandAt088EvenInACellThatWasEnlarged) {
    ReadyStorePanel* store = OpenStore();
    ui->Run(kGrowFrames);
    ASSERT_FLOAT_EQ(ScaleOf(Entry(store, 1001)), 1.0f);
    // Jumping to the end pushes the enlarged first entry out and hands its cell to another row.
    store->StoreScroller->SetScrollPosition(store->StoreScroller->GetScrollSize());
    ASSERT_EQ(Entry(store, 1001), nullptr) << "scrolled out of view, its cell reused";
    ASSERT_NE(Entry(store, 1007), nullptr);
    // Entry 1001 is out of view, so no visible entry may be large, including one drawn in the cell
    // that was.
    ExpectOnlyEnlarged(store, 1001);
}

TEST_F(ReadyStoreTest, TheCloseButtonClosesTheStoreAndTheReadyScreenOffersItAgain) {
    ReadyStorePanel* store = OpenStore();
    ASSERT_TRUE(ready->m_OpenReadyStorePanel);
    // The ready screen's own store button is hidden while the store is open, and must return once
    // it is closed.
    EXPECT_FALSE(Shown(ready->StoreBtn));
    ASSERT_TRUE(Click("StoreCloseBtn"));
    EXPECT_FALSE(store->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ready->m_OpenReadyStorePanel);
    EXPECT_TRUE(Shown(ready->StoreBtn));
    EXPECT_TRUE(Shown(ready->m_TipsGuides));
    EXPECT_TRUE(Shown(ready->AdHeartBtn)) << "one heart: the advert offer returns";
    // A closed store neither hears previews nor can be tapped.
    EXPECT_FALSE(Click("ChangeCarColorBtn"));
    // A freshly bound action equals the store's own subscription, so the event can be asked
    // whether the store is listening without access to its handle.
    const auto heard = Action<int>::Bind(store, &ReadyStorePanel::OnPreviewCarNotify);
    EXPECT_FALSE(EventManager::OnPreviewCarNotify.Contains(heard));
    ASSERT_TRUE(Click("StoreBtn"));
    // Opening again must restore the subscription that closing removed.
    EXPECT_TRUE(EventManager::OnPreviewCarNotify.Contains(heard));
}

TEST_F(ReadyStoreTest, StartingWithTheStoreOpenClosesItFirstAndTheRunTakesTheChosenCar) {
    ReadyStorePanel* store = OpenStore();
    // Using the car makes 1002 the player's car, which is the one the run should start with.
    ASSERT_TRUE(Tap(Entry(store, 1002), "UseBtn"));
    ASSERT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1002);
    // Records what is true while the ready event is being sent. After the click the store is
    // closed in either order, so looking then would not show which came first. The starting
    // values, true and 0, make the checks fail if the event never arrives.
    struct AtReady {
        ReadyStorePanel* store;
        bool storeActive = true;
        int previewCar = 0;
        void OnReady() {
            storeActive = store->GetGameObject().ActiveSelf();
            previewCar = StoreDataMgr::Instance()->PreviewCarId();
        }
    } atReady{store};
    auto sub = EventManager::OnReadyGame.Subscribe(Action<>::Bind(&atReady, &AtReady::OnReady));
    EXPECT_TRUE(Click("ReadyStartBtn"));
    // The subscription points at a local object, so it is released before that object goes out of
    // scope.
    sub->Release();
    EXPECT_FALSE(atReady.storeActive) << "the store is closed before the game is readied";
    EXPECT_EQ(atReady.previewCar, 1002);
    // The colour has to follow the chosen car: 1102 comes with 1002, where the new player's first
    // car had 1101.
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1102);
}

}  // namespace
}  // namespace CarGame
