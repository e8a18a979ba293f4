/*
 * Feeds the tab list as its delegate: Start finds the list, loads the cell template, fills _data
 * and only then asks for a reload, for which the list needs the count, sizes and cells given here.
 * LateUpdate keeps the list's visibility equal to that of the header passed to ShowWith.
 */
#include "menus/HomeCategoryTabsCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollList.h"
#include "foundation/Tools.h"
#include "menus/HomeCategoryTabItem.h"
#include "ui/framework/UIPath.h"
#include "ui/framework/UITemplate.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
using Type = GlobalEnum::MusicTitleType;
// This order is the order of the tabs, as a cell's dataIndex picks its entry.
constexpr Type kTypes[] = {Type::All, Type::New, Type::Hard, Type::Expert, Type::Favorite, Type::MyMusic};
}  // namespace

void HomeCategoryTabsCtrl::Start() {
    if (!m_ScrollerPath.empty()) {
        if (engine::GameObject* o = UIPath::Find(GetGameObject(), m_ScrollerPath))
            HomeTitleScroller = o->GetComponent<engine::ScrollList>();
        m_ScrollerPath.clear();
    }
    if (m_TabItem == nullptr) m_TabItem = UITemplate::LoadNow(*this, "category tab", m_TabItemAddress);
    _data.clear();
    for (Type t : kTypes) _data.push_back(MusicCategoryTabData{t});
    // The delegate is set only past this check, since GetCellView dereferences the template.
    if (HomeTitleScroller == nullptr || m_TabItem == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, GetGameObject().GetName() + ": no tab list or tab template");
        return;
    }
    HomeTitleScroller->SetDelegate(this);
    HomeTitleScroller->ReloadData();
}

void HomeCategoryTabsCtrl::LateUpdate() {
    if (m_ShowWith == nullptr || HomeTitleScroller == nullptr) return;
    engine::GameObject& tabs = HomeTitleScroller->GetGameObject();
    // Counts the header's parents too, so hiding the page around it also hides the tabs.
    const bool show = m_ShowWith->ActiveInHierarchy();
    // Only a change calls SetActive, not every frame.
    if (tabs.ActiveSelf() != show) tabs.SetActive(show);
}

int HomeCategoryTabsCtrl::GetNumberOfCells(engine::ScrollList&) { return static_cast<int>(_data.size()); }

// Six cells take 6 * 170 = 1020 of the 1080 units, leaving 60 for the gaps.
float HomeCategoryTabsCtrl::GetCellViewSize(engine::ScrollList&, int) { return kCellSize; }

engine::ScrollListCellView* HomeCategoryTabsCtrl::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    engine::ScrollListCellView* cell = list.GetCellView(*m_TabItem);
    // The list may hand back a used cell, so its category is set afresh each time.
    if (auto* tab = dynamic_cast<HomeCategoryTabItem*>(cell)) tab->OnInit(_data[static_cast<size_t>(dataIndex)].TitleType);
    return cell;
}

engine::UiLayoutLoader::ComponentReader HomeCategoryTabsCtrl::LayoutReader() {
    UIWidgetLayout<HomeCategoryTabsCtrl> layout;
    layout.Path("HomeTitleScroller", [](HomeCategoryTabsCtrl& c, std::string p) { c.m_ScrollerPath = std::move(p); });
    layout.Path("TabItem", [](HomeCategoryTabsCtrl& c, std::string p) { c.m_TabItemAddress = std::move(p); });
    return layout.Reader();
}

}  // namespace CarGame
