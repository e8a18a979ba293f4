// The song list page of the home screen: the songs of the chosen category (the daily
// song first in All) in a virtualised list under a header that scrolls away up to a
// fixed travel, the search page swapped in for header and list, and the car strip with
// its live preview of a car of the catalogue.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/GlobalEnum.h"
#include "menus/MusicListScrollerData.h"

namespace engine {
class RawImage;
class RectMask2D;
class RectTransform;
class ScrollList;
class Text;
}  // namespace engine

namespace CarGame {

struct CarTable;
class MusicSearchPanel;
class PlayerTitleDataCtrl;
class UIButton;

class MusicListPanel : public engine::Component, public engine::IScrollListDelegate {
public:
    static constexpr float kCellSize = 250.0f;
    // How far the header moves up with the list before it stays.
    static constexpr float kTitleTravel = 568.0f;
    // m_ScrollerMaskPad, in order.
    static constexpr size_t kPadLeft = 0, kPadBottom = 1, kPadRight = 2, kPadTop = 3;
    // OnSwitchPanel states.
    static constexpr int kListState = 0;
    static constexpr int kSearchState = 1;

    // The rows of the current view, replaced whole at each build.
    std::vector<MusicListScrollerData> _data;
    engine::ScrollList* MusicListScroller = nullptr;
    // Clips the list; its top inset follows the header.
    engine::RectMask2D* ScrollerMask = nullptr;
    // Room above the first row, canvas units.
    int PadTop = 640;
    // Cell templates of song rows and of the daily row, loaded by address when created.
    std::shared_ptr<const engine::Prefab> m_MusicItem;
    std::shared_ptr<const engine::Prefab> m_DailyMusicItem;
    // The clip's insets: left, bottom, right, top.
    std::array<float, 4> m_ScrollerMaskPad{};
    engine::RectTransform* TitleRect = nullptr;
    UIButton* SearchBtn = nullptr;
    UIButton* OnCloseSearchBtn = nullptr;
    // The search page, a scene object below this page.
    CarGame::MusicSearchPanel* MusicSearchPanel = nullptr;
    UIButton* m_CarLeftBtn = nullptr;
    UIButton* m_CarRightBtn = nullptr;
    // Index in the car catalogue of the car the strip shows.
    int m_CarIndex = 0;
    // The car's skill line; its parent is shown and hidden with it.
    engine::Text* m_CarDataText = nullptr;
    engine::RectTransform* m_CarInuseRect = nullptr;
    UIButton* m_CarUseBtn = nullptr;
    engine::RawImage* m_CarRawImage = nullptr;
    PlayerTitleDataCtrl* m_TitleCtrl = nullptr;

    // The home screen's page switch: activates (and sets up the car strip) or deactivates.
    void OnShowPanel(bool isShow);
    // Back to the first row at once.
    void OnBackTop();
    // A category tab was chosen: its view, from the top.
    void OnChangeState(GlobalEnum::MusicTitleType type);
    // The catalogue was replaced: the rows of the chosen tab are built again.
    void OnMusicListChanged();
    // Builds the view of a category; isRefresh also reloads the list from the top.
    void ChangeState(GlobalEnum::MusicTitleType titleType, bool isRefresh);
    // Scrolls at once so that the last played song shows as the second row.
    void OnJumpToDataIndex();
    // Places the header and the clip for the list's scroll position and tells the home
    // screen whether its back-to-top button should show.
    void OnChangeTitlePos();
    void OpenSearchPanel();
    void CloseSearchPanel();
    // kSearchState: the search page in place of header and list; kListState: the reverse.
    void OnSwitchPanel(int state);
    // Redraws the visible entries (which of them shows its preview playing).
    void OnPlayAudio();
    // Step the strip to the previous / next car, wrapping at the ends.
    void OnCarLeft();
    void OnCarRight();
    // Shows the car at that index of the car catalogue.
    void OnCreateCar(int index);
    // Redraws the strip's skill line, in-use mark and use button for the car.
    void OnUpdataCarState(const CarTable& table);
    void OnCarAdNumNotify(int carId);
    void OnChangeTheCarUsedNotify();
    // Puts the previewed car to use.
    void OnCarUse();

    // The rows of a category's view, in catalogue order.
    static std::vector<MusicListScrollerData> BuildRows(GlobalEnum::MusicTitleType titleType);

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the page from a layout ("MusicListPanel"): every reference by its path below
    // the page (the keys are the field names),
    // "m_MusicItem" and "m_DailyMusicItem" as template addresses, optional "PadTop".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct MusicListPanelLayout;
    struct Click {
        UIButton** button;
        void (MusicListPanel::*handler)();
        UIButton* attachedTo = nullptr;
        engine::UiEvent<>::ListenerId id = 0;
    };
    void ResolvePaths();
    // The page's first start; run by Start or by an earlier OnShowPanel.
    void FirstStart();
    void Wire();
    void Unwire();
    void RedrawStrip();
    int CarCount() const;

    std::vector<std::pair<std::string, std::string>> m_Paths;  // field key, path; until resolved
    std::string m_MusicItemAddress, m_DailyMusicItemAddress;
    std::vector<Click> m_Clicks;
    engine::UiEvent<float>::ListenerId m_ScrollListener = 0;
    bool m_Resolved = false;
    bool m_Started = false;
    bool m_HasView = false;
    bool m_Wired = false;
};

}  // namespace CarGame
