// The car store page of the home screen: every car and every colour in a grid of rows,
// on two tabs, with an information block for the previewed car (skill line, in-use mark,
// use button) and the live 3D preview shown from the shared car render texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiLayoutLoader.h"
#include "menus/StoreScrollerData.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class GameObject;
struct PointerEventData;
class RawImage;
class RectTransform;
class ScrollList;
class Text;
}  // namespace engine

namespace CarGame {

class ButtonTransition;
class PlayerTitleDataCtrl;
class StoreCellView;
class UIButton;
struct CarTable;

// The page borrows the sub-panel plumbing (references by layout path, click and bus
// handlers attached while active) but is shown and hidden by activation, as pages are.
class StorePanel : public PlayingSubPanel, public engine::IScrollListDelegate {
public:
    // Every row of the grid has this height.
    static constexpr float kRowSize = 412.0f;

    // The entries of the current tab, rebuilt whole on each tab change.
    std::vector<StoreScrollerData> _data;
    engine::ScrollList* StoreScroller = nullptr;
    // The row template: numberOfCellsPerRow entries made from the entry template.
    std::shared_ptr<const engine::Prefab> StoreCellViewTemplate;
    int numberOfCellsPerRow = 3;
    ButtonTransition* ChangeCarBtn = nullptr;
    ButtonTransition* ChangeCarColorBtn = nullptr;
    int m_State = 0;  // 0 cars, 1 colours
    engine::Text* m_CarDataText = nullptr;
    engine::RectTransform* m_CarInuseRect = nullptr;
    UIButton* m_CarUseBtn = nullptr;
    engine::RawImage* m_CarRawImage = nullptr;
    // The page's gold and stars bar; it keeps itself up to date while active.
    PlayerTitleDataCtrl* m_TitleCtrl = nullptr;

    StorePanel();

    // Whether showing or hiding, the preview goes back to the car in use in its colour in
    // use; then the page is activated (opening on the cars tab) or deactivated.
    void OnShowPanel(bool isShow) override;
    void OnChangeCarBtn(engine::PointerEventData& data);
    void OnChangeCarColorBtn(engine::PointerEventData& data);
    // Fills the grid for a tab: 0 every car, any other every colour, in catalogue order,
    // back at the top.
    void OnChangePanelState(int state);
    // The information block for car id: skill line, in-use mark, use button.
    void OnStoreCreateCarNotify(int id);
    void OnCarAdNumNotify(int id);
    void OnChangeTheCarUsedNotify();
    // Puts the previewed car to use.
    void OnUse();

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the page from a layout ("StorePanel"): each reference by its path below the
    // page, "StoreItem" as the address of the entry template, "numberOfCellsPerRow".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void RegisterEvents() override;

private:
    // Makes the row template from the entry template once; false (logged) when the entry
    // template cannot be had.
    bool EnsureRowTemplate();

    std::string m_StoreItemAddress;
    bool m_TemplateFailed = false;
};

}  // namespace CarGame
