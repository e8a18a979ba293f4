// The settlement's list of recommended songs: a daily-song entry for a returning player
// who has not played today's song yet, then songs drawn at random from the catalogue,
// each startable at once. Sits on the settlement panel as the delegate of its scroll list;
// its header moves up with the list until it reaches the top, then stays.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"
#include "menus/MusicListScrollerData.h"

namespace engine {
class RectMask2D;
class RectTransform;
class ScrollList;
}  // namespace engine

namespace CarGame {

class SettlementSongScroller : public engine::Component, public engine::IScrollListDelegate {
public:
    // Song rows of a list without the daily row (one fewer with it).
    static constexpr int kSongRows = 12;
    // Games played (this one counted) from which the daily row may show.
    static constexpr int kDailyRowFromGames = 2;
    static constexpr float kCellSize = 250.0f;
    // How far the header travels with the list before it stays, without a status bar.
    static constexpr float kTitleTravel = 798.0f;
    // m_ScrollerMaskPad, in order.
    static constexpr size_t kPadLeft = 0, kPadBottom = 1, kPadRight = 2, kPadTop = 3;

    std::vector<MusicListScrollerData> _data;
    // Cell templates of song rows and of the daily row, loaded by address when created.
    std::shared_ptr<const engine::Prefab> m_MusicItem;
    std::shared_ptr<const engine::Prefab> m_DailyMusicItem;
    engine::ScrollList* m_Scroller = nullptr;
    // The list's header (its title), moved with the list.
    engine::RectTransform* m_Title = nullptr;
    // Room above the first row, canvas units.
    int PadTop = 898;
    engine::RectMask2D* ScrollerMask = nullptr;
    // The clip's insets: left, bottom, right, top.
    std::array<float, 4> m_ScrollerMaskPad{};
    // The device's status-bar height, read once when created.
    float m_BarHeight = 0.0f;

    // true: activates, builds the rows afresh and reloads the list from the top;
    // false: deactivates.
    void OnShow(bool isShow);
    // Places the header for the list's scroll position (and the clip under it).
    void OnChangeTitlePos();
    // Redraws the visible entries (which of them shows its preview playing).
    void OnPlayMusicAudio();

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the component from a layout ("SettlementSongScroller": "m_Scroller",
    // "m_Title" and "ScrollerMask" as paths below the object, "m_MusicItem" and
    // "m_DailyMusicItem" as template addresses, optional "PadTop").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct SettlementSongScrollerLayout;
    void BuildRows();
    void SetUp();

    std::string m_ScrollerPath;
    std::string m_TitlePath;
    std::string m_MaskPath;
    std::string m_MusicItemAddress;
    std::string m_DailyMusicItemAddress;
    engine::UiEvent<float>::ListenerId m_ScrollListener = 0;
    bool m_SetUp = false;
    bool m_Listening = false;
};

}  // namespace CarGame
