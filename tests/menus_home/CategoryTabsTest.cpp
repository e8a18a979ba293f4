// The home screen's category tabs: six in declaration order with the chosen one
// selected, a tap choosing its category (announced to the song list), the choice kept
// for the next tab row, and reloads reusing the same six cells.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine_ui/UiTestHelpers.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "menus/HomeCategoryTabItem.h"
#include "menus/HomeCategoryTabsCtrl.h"
#include "menus/HomePanelDataMgr.h"
#include "ui/UiSceneFixture.h"

namespace CarGame {
namespace {

using Type = GlobalEnum::MusicTitleType;

// Builds a tab row in a headless scene and taps its tabs by name. TabRow connects the scroll list,
// the controller and the cell layout, and the test runs one frame before it reads the cells. Each
// choice is then followed into the event, the stored category and the look of the six cells. The
// choice lives in the HomePanelDataMgr singleton, not in the row, and the steps build on one
// another, so their order matters.
struct Announced {
    std::vector<Type> types;
    void On(Type t) { types.push_back(t); }
};

// The scene owns these objects, so a TabRow must not be used after its UiScene is gone.
struct TabRow {
    HomeCategoryTabsCtrl* ctrl = nullptr;
    engine::ScrollList* list = nullptr;

    explicit TabRow(uitest::UiScene& ui) {
        engine::Scene& scene = ui.Scene();
        engine::GameObject* canvas = ::uitest::MakeCanvas(scene, "Canvas", 0);
        engine::GameObject* row = ::uitest::MakeRect(scene, canvas, "Tabs", 0, 1000, 1080, 120);
        engine::GameObject* listObject = ::uitest::MakeRect(scene, row, "List", 0, 0, 1080, 120);
        listObject->AddComponent<engine::ScrollRect>();
        list = listObject->AddComponent<engine::ScrollList>();
        list->scrollDirection = engine::ScrollList::ScrollDirection::Horizontal;
        ctrl = row->AddComponent<HomeCategoryTabsCtrl>();
        // The list and the cell layout are handed over here, before the test runs its first frame.
        ctrl->HomeTitleScroller = list;
        ctrl->m_TabItem =
            scene.GetService<engine::AssetLoader>()->WaitForCompletion("ui/HomeCategoryTabItem", engine::AssetKind::Template).GetTemplate();
    }

    std::vector<HomeCategoryTabItem*> Tabs() const {
        std::vector<HomeCategoryTabItem*> tabs;
        for (engine::ScrollListCellView* cell : list->GetActiveCellViews())
            tabs.push_back(dynamic_cast<HomeCategoryTabItem*>(cell));
        return tabs;
    }
};

// Both signs must agree, so a half-changed tab counts as not selected. False therefore does not
// prove the normal look, which the test checks separately on the second tab.
bool Selected(const HomeCategoryTabItem* tab) {
    return tab->m_TypeText->fontSize == HomeCategoryTabItem::kSelectedFontSize && tab->m_SelectedImage->color.a == 1.0f;
}

TEST(CategoryTabs, SixTabsTheChosenOneSelectedAndATapChoosesItsCategory) {
    uitest::UiScene ui(QUORRAND_TEST_SHARE_DIR "/assets");
    // Read before a row exists: the singleton must still hold its starting value, so an earlier
    // choice in the same process would fail here.
    ASSERT_EQ(HomePanelDataMgr::Instance()->MusicTitleType(), Type::All) << "a first start chooses All";
    TabRow row(ui);
    ASSERT_NE(row.ctrl->m_TabItem, nullptr);
    ui.Run(1);

    // These pointers are kept across the taps, so a tap has to restyle the existing cells, not
    // replace them.
    const std::vector<HomeCategoryTabItem*> tabs = row.Tabs();
    ASSERT_EQ(tabs.size(), 6u);
    // The order is that of the cells, and later checks use the index: 3 is Expert, 5 is My music.
    const char* names[] = {"All", "New", "Hard", "Expert", "Favorite", "My music"};
    for (size_t i = 0; i < tabs.size(); ++i) {
        ASSERT_NE(tabs[i], nullptr);
        EXPECT_EQ(tabs[i]->m_TypeText->text, names[i]);
        EXPECT_EQ(Selected(tabs[i]), i == 0) << names[i];
    }
    EXPECT_EQ(tabs[1]->m_TypeText->fontSize, HomeCategoryTabItem::kNormalFontSize);
    EXPECT_EQ(tabs[1]->m_SelectedImage->color.a, 0.0f);

    Announced announced;
    Action<Type> listener = Action<Type>::Bind(&announced, &Announced::On);
    EventManager::OnClickHomeTitleNotify.AddEventHandler(listener);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui.Scene(), "TabExpert"));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui.Scene(), "TabExpert")) << "the chosen tab again";
    // Later taps are not recorded.
    EventManager::OnClickHomeTitleNotify.RemoveEventHandler(listener);
    EXPECT_EQ(announced.types, (std::vector<Type>{Type::Expert, Type::Expert})) << "announced every time";
    EXPECT_EQ(HomePanelDataMgr::Instance()->MusicTitleType(), Type::Expert);
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(Selected(tabs[i]), i == 3) << names[i];
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui.Scene(), "TabMyMusic")) << "named without its space";
    EXPECT_EQ(HomePanelDataMgr::Instance()->MusicTitleType(), Type::MyMusic);
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(Selected(tabs[i]), i == 5) << names[i];
    // Leaves a choice other than the first tab, so a reload that fell back to All would be
    // noticed.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui.Scene(), "TabExpert"));

    // Reloads bind the same six cells again, with the choice kept.
    const int made = row.list->GetCreatedCellCount();
    row.list->ReloadData();
    row.list->ReloadData();
    // This counts cells created, not cells shown: dropping six and making six new ones would raise
    // it.
    EXPECT_EQ(row.list->GetCreatedCellCount(), made);
    // The cells are fetched again, since a reload need not keep each cell at its old index.
    EXPECT_TRUE(Selected(row.Tabs()[3]));
}

}  // namespace
}  // namespace CarGame
