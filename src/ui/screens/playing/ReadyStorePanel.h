// The ready store: a strip of every car or every colour, opened from the ready screen, in
// which the player chooses the car and colour of this run. The previewed entry stands at
// full size, the others smaller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"
#include "menus/StoreScrollerData.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
struct PointerEventData;
class ScrollList;
}  // namespace engine

namespace CarGame {

class ButtonTransition;

class ReadyStorePanel : public PlayingSubPanel, public engine::IScrollListDelegate {
public:
    // Every entry's length along the strip.
    static constexpr float kCellSize = 280.0f;

    std::vector<StoreScrollerData> _data;
    engine::ScrollList* StoreScroller = nullptr;
    // The entry template, loaded from its address when the store first opens.
    std::shared_ptr<const engine::Prefab> StoreItem;
    ButtonTransition* ChangeCarBtn = nullptr;
    ButtonTransition* ChangeCarColorBtn = nullptr;
    UIButton* CloseBtn = nullptr;
    int m_State = 0;  // 0 cars, 1 colours

    ReadyStorePanel();

    // Resets the preview to the car in use in its colour in use, then opens (on the cars
    // tab) or closes the store by activating or deactivating it.
    void OnShowPanel(bool isShow) override;
    // Fills the strip for a tab: 0 every car, 1 every colour, in catalogue order.
    void OnChangePanelState(int state);
    void OnChangeCarBtn(engine::PointerEventData& data);
    void OnChangeCarColorBtn(engine::PointerEventData& data);
    void OnCloseBtn();
    // Every visible entry redraws its size for the new preview.
    void OnPreviewCarNotify(int id);

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the panel from a layout ("ReadyStorePanel"): each reference by its path,
    // "StoreItem" as the address of the entry template.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void RegisterEvents() override;

private:
    // Asks for the entry template once; its arrival fills the strip of an open store.
    void RequestTemplate();
    void OnCellVisibilityChanged(engine::ScrollListCellView& cell);

    std::string m_StoreItemAddress;
    bool m_TemplateRequested = false;
    engine::ScrollList* m_WatchedScroller = nullptr;  // the strip whose cell visibility is followed
    std::shared_ptr<int> m_LifeToken = std::make_shared<int>(0);
};

}  // namespace CarGame
