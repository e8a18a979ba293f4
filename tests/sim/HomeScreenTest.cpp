// The home screen in the real game: it opens on the song list page, the page buttons
// switch pages with their looks, the back-to-top button follows the pages, the store
// page's gold bar follows the gold, and the chosen category survives a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "menus/HomeCategoryTabItem.h"
#include "menus/HomeCategoryTabsCtrl.h"
#include "menus/HomePanel.h"
#include "menus/HomePanelCtrl.h"
#include "menus/HomePanelDataMgr.h"
#include "menus/MusicListPanel.h"
#include "menus/PlayerTitleDataCtrl.h"
#include "menus/SettingPanel.h"
#include "menus/StorePanel.h"
#include "progress/PlayerDataMgr.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace sim {
namespace {

using Type = CarGame::GlobalEnum::MusicTitleType;

bool Selected(const CarGame::ButtonTransition* b) {
    return b != nullptr && b->m_SelectedRect != nullptr && b->m_SelectedRect->GetTransform().GetLocalScale().x > 0.0f &&
           (b->m_NormalRect == nullptr || b->m_NormalRect->GetTransform().GetLocalScale().x == 0.0f);
}

CarGame::HomePanel* OpenHome() {
    auto* ui = CarGame::UIManager::Instance();
    auto* home = ui != nullptr ? ui->GetPanel<CarGame::HomePanel>() : nullptr;
    return home != nullptr && ui->IsOpen(home) ? home : nullptr;
}

float BackTopScale(const CarGame::HomePanel& home) {
    return home.m_Ctrl->BackTopBtn->GetTransform().GetLocalScale().x;
}

struct HomeScreen : ::testing::Test {
    TempFolder folder{"quorrand-home"};
    fs::path data = folder.path / "data";
    std::unique_ptr<SimSession> s;

    // A returning player at the home screen after start-up.
    void SetUp() override {
        ASSERT_TRUE(PlayFirstSong(data, kShare / "content"));
        s = std::make_unique<SimSession>(data, kShare / "content");
        ASSERT_TRUE(s->RunStartUp());
        ASSERT_TRUE(s->host.RunUntil([] { return OpenHome() != nullptr; }, 60));
        s->host.RunFrames(2);
    }
    void TearDown() override { s.reset(); }
};

TEST_F(HomeScreen, OpensOnTheSongListAndThePageButtonsSwitchPages) {
    CarGame::HomePanel* home = OpenHome();
    CarGame::HomePanelCtrl& c = *home->m_Ctrl;
    ASSERT_NE(c.MusicListPanel, nullptr);
    ASSERT_NE(c.StorePanel, nullptr);
    ASSERT_NE(c.SettingPanel, nullptr);
    auto shown = [](const engine::Component* page) { return page->GetGameObject().ActiveInHierarchy(); };
    EXPECT_TRUE(shown(c.MusicListPanel));
    EXPECT_FALSE(shown(c.StorePanel));
    EXPECT_FALSE(shown(c.SettingPanel));
    EXPECT_TRUE(Selected(c.MusicListBtn));
    EXPECT_FALSE(Selected(c.StoreBtn));
    EXPECT_FALSE(Selected(c.SettingBtn));
    const std::vector<std::string> events = AnalyticsEvents(data);
    // The first session quit as soon as it pressed home, before the screen came up.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Show_Home"), 1) << "once for this opening";

    // The back-to-top button: hidden by the store page, left alone by the settings page.
    CarGame::EventManager::OnShowBackTopNotify.BroadCastEvent(true);
    EXPECT_EQ(BackTopScale(*home), 1.0f);
    ASSERT_TRUE(s->ClickWhenReady("HomeStoreBtn"));
    EXPECT_TRUE(shown(c.StorePanel));
    EXPECT_FALSE(shown(c.MusicListPanel));
    EXPECT_TRUE(Selected(c.StoreBtn));
    EXPECT_FALSE(Selected(c.MusicListBtn));
    EXPECT_EQ(BackTopScale(*home), 0.0f);
    s->host.RunFrame();
    EXPECT_FALSE(c.CategoryTabs->HomeTitleScroller->GetGameObject().ActiveInHierarchy()) << "the tabs belong to the song list";

    // Gold changing while the store shows updates its bar at once.
    CarGame::PlayerDataMgr* player = CarGame::PlayerDataMgr::Instance();
    player->OnGoldChange(50);
    ASSERT_NE(c.StorePanel->m_TitleCtrl, nullptr);
    EXPECT_EQ(c.StorePanel->m_TitleCtrl->GoldText->text, std::to_string(player->Gold()));

    CarGame::EventManager::OnShowBackTopNotify.BroadCastEvent(true);
    ASSERT_TRUE(s->ClickWhenReady("HomeSettingBtn"));
    EXPECT_TRUE(shown(c.SettingPanel));
    EXPECT_FALSE(shown(c.StorePanel));
    EXPECT_TRUE(Selected(c.SettingBtn));
    EXPECT_EQ(BackTopScale(*home), 1.0f) << "the settings page leaves it shown";

    ASSERT_TRUE(s->ClickWhenReady("HomeMusicListBtn"));
    EXPECT_TRUE(shown(c.MusicListPanel));
    s->host.RunFrame();
    EXPECT_TRUE(c.CategoryTabs->HomeTitleScroller->GetGameObject().ActiveInHierarchy());

    // The search stands in for the song list's header and list: the tabs give way too.
    ASSERT_TRUE(s->ClickWhenReady("SearchBtn"));
    s->host.RunFrame();
    EXPECT_FALSE(c.CategoryTabs->HomeTitleScroller->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(s->ClickWhenReady("CloseSearchBtn"));
    s->host.RunFrame();
    EXPECT_TRUE(c.CategoryTabs->HomeTitleScroller->GetGameObject().ActiveInHierarchy());
}

TEST_F(HomeScreen, TheChosenCategorySurvivesALevel) {
    ASSERT_TRUE(s->ClickWhenReady("TabExpert"));
    EXPECT_EQ(CarGame::HomePanelDataMgr::Instance()->MusicTitleType(), Type::Expert);

    // Into a song and back home from its ready screen.
    CarGame::EventManager::OnMusicItemPlayGame.BroadCastEvent(1);
    EXPECT_EQ(OpenHome(), nullptr) << "starting a song closes the home screen";
    ASSERT_TRUE(s->ClickWhenReady("BackHomeBtn", 1200));
    ASSERT_TRUE(s->host.RunUntil([] { return OpenHome() != nullptr; }, 60));
    s->host.RunFrames(2);
    EXPECT_EQ(CarGame::HomePanelDataMgr::Instance()->MusicTitleType(), Type::Expert);
    bool expertSelected = false;
    for (engine::ScrollListCellView* cell : OpenHome()->m_Ctrl->CategoryTabs->HomeTitleScroller->GetActiveCellViews())
        if (auto* tab = dynamic_cast<CarGame::HomeCategoryTabItem*>(cell); tab != nullptr && tab->m_Type == Type::Expert)
            expertSelected = tab->m_TypeText->fontSize == CarGame::HomeCategoryTabItem::kSelectedFontSize;
    EXPECT_TRUE(expertSelected);
}

}  // namespace
}  // namespace sim
