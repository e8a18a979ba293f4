// The home screen's row of category tabs (All, New, Hard, Expert, Favorite, My music): a
// horizontal list whose cells are HomeCategoryTabItem, filled once at first start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiLayoutLoader.h"
#include "menus/MusicCategoryTabData.h"

namespace engine {
class GameObject;
class ScrollList;
}

namespace CarGame {

class HomeCategoryTabsCtrl : public engine::Component, public engine::IScrollListDelegate {
public:
    // Six tabs and the gaps between them share the 1080-unit row.
    static constexpr float kCellSize = 170.0f;

    std::vector<MusicCategoryTabData> _data;
    engine::ScrollList* HomeTitleScroller = nullptr;
    // The tab cell template.
    std::shared_ptr<const engine::Prefab> m_TabItem;

    // The tabs drive the song list, so they show only while its header does (hidden with
    // the song list page, and while the search stands in for the header and the list).
    void ShowWith(const engine::GameObject* header) { m_ShowWith = header; }

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the row from a layout ("HomeCategoryTabsCtrl"): "HomeTitleScroller" as the
    // path of the list below it, "TabItem" as the address of the tab template.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::string m_ScrollerPath;
    std::string m_TabItemAddress;
    const engine::GameObject* m_ShowWith = nullptr;
};

}  // namespace CarGame
