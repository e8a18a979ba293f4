/*
 * Offers a short list of songs to play next and keeps the title and the clipping mask in step with
 * scrolling. SetUp runs once, from Awake or the first OnShow, finds the parts and makes this
 * object the list's delegate. Each showing then rebuilds _data and reloads the list, which calls
 * back for the number of rows, their size and their views. The rows point into the catalogue's own
 * songs, so they hold only while that catalogue stays unchanged.
 */
#include "ui/screens/settlement/SettlementSongScroller.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListCellView.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "menus/DailyMusicItem.h"
#include "menus/MusicItem.h"
#include "platform/VelbriskToolsManager.h"
#include "progress/PlayerDataMgr.h"
#include "progress/PlayerMusicData.h"
#include "ui/framework/UIPath.h"
#include "ui/framework/UITemplate.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
}  // namespace

// The layout supplies text only; these setters store the paths and addresses until SetUp turns
// them into parts and templates.
struct SettlementSongScrollerLayout {
    using S = SettlementSongScroller;
    static void Scroller(S& s, std::string p) { s.m_ScrollerPath = std::move(p); }
    static void Title(S& s, std::string p) { s.m_TitlePath = std::move(p); }
    static void Mask(S& s, std::string p) { s.m_MaskPath = std::move(p); }
    static void MusicItem(S& s, std::string a) { s.m_MusicItemAddress = std::move(a); }
    static void DailyMusicItem(S& s, std::string a) { s.m_DailyMusicItemAddress = std::move(a); }
};

engine::UiLayoutLoader::ComponentReader SettlementSongScroller::LayoutReader() {
    using L = SettlementSongScrollerLayout;
    return UIWidgetLayout<SettlementSongScroller>()
        .Path("m_Scroller", &L::Scroller)
        .Path("m_Title", &L::Title)
        .Path("ScrollerMask", &L::Mask)
        .Path("m_MusicItem", &L::MusicItem)
        .Path("m_DailyMusicItem", &L::DailyMusicItem)
        .Int("PadTop", [](SettlementSongScroller& s, int v) { s.PadTop = v; })
        .Reader();
}

void SettlementSongScroller::Awake() {
    SetUp();
}

void SettlementSongScroller::SetUp() {
    // Awake and OnShow both come here, and a second pass would add another scroll listener.
    if (m_SetUp) return;
    m_SetUp = true;
    engine::GameObject& self = GetGameObject();
    if (m_Scroller == nullptr) UIPath::Resolve(self, m_ScrollerPath, m_Scroller);
    if (m_Title == nullptr) UIPath::Resolve(self, m_TitlePath, m_Title);
    if (ScrollerMask == nullptr) UIPath::Resolve(self, m_MaskPath, ScrollerMask);
    // Made while the panel's own template is being delivered: the cells' are read at once.
    if (m_MusicItem == nullptr) m_MusicItem = UITemplate::LoadNow(*this, "song entry", m_MusicItemAddress);
    if (m_DailyMusicItem == nullptr)
        m_DailyMusicItem = UITemplate::LoadNow(*this, "daily entry", m_DailyMusicItemAddress);
    if (ScrollerMask != nullptr) {
        const engine::RectOffset& p = ScrollerMask->padding;
        // The order is left, bottom, right, top, and kPadTop has to index the top value in it.
        m_ScrollerMaskPad = {p.left, p.bottom, p.right, p.top};
    }

    // Used both for the padding below and for the title's position. The padding is cut to a whole
    // number: a PadTop of 100 with a bar of 44.5 gives 144.
    m_BarHeight = VelbriskToolsManager::GetStatusBarHeight();
    if (m_Scroller == nullptr) return;
    m_Scroller->SetDelegate(this);
    // The room above the first row grows by the status bar, and the list's content
    // (sized by the list from its rows and padding) grows with it.
    m_Scroller->padding.top = static_cast<float>(static_cast<int>(static_cast<float>(PadTop) + m_BarHeight));
    // From Awake the rows may not be built yet; OnShow fills them and reloads again.
    m_Scroller->ReloadData();
    // The handle is kept because OnDestroy needs it to take the listener off again; the lambda
    // holds this object's address.
    m_ScrollListener = m_Scroller->onScrolled.AddListener([this](float) { OnChangeTitlePos(); });
}

void SettlementSongScroller::OnEnable() {
    if (m_Listening) return;
    m_Listening = true;
    EventManager::OnPlayMusicAudio.AddEventHandler(Action<>::Bind(this, &SettlementSongScroller::OnPlayMusicAudio));
}

void SettlementSongScroller::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    EventManager::OnPlayMusicAudio.RemoveEventHandler(
        Action<>::Bind(this, &SettlementSongScroller::OnPlayMusicAudio));
}

void SettlementSongScroller::OnDestroy() {
    // Does nothing if the object was already disabled, so the event handler is removed once on
    // either path.
    OnDisable();
    if (m_Scroller != nullptr) {
        m_Scroller->onScrolled.RemoveListener(m_ScrollListener);
        // The list may have been given another delegate in the meantime, and that one must stay.
        if (m_Scroller->GetDelegate() == this) m_Scroller->SetDelegate(nullptr);
    }
}

void SettlementSongScroller::OnPlayMusicAudio() {
    // Only the views now in use are refreshed; the rows are not drawn anew, so the same songs stay
    // listed.
    if (m_Scroller != nullptr) m_Scroller->RefreshActiveCellViews();
}

void SettlementSongScroller::OnShow(bool isShow) {
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    // Activating the object may already have run Awake, in which case this returns at once.
    SetUp();
    BuildRows();
    OnChangeTitlePos();
    // The reload comes after BuildRows so that the list asks for the new rows.
    if (m_Scroller != nullptr) m_Scroller->ReloadData();
}

void SettlementSongScroller::BuildRows() {
    _data.clear();
    const MusicListDataMgr* catalogue = MusicListDataMgr::Instance();
    const std::vector<MusicData>& songs = catalogue->AllMusicDatas();
    PlayerDataMgr* player = PlayerDataMgr::Instance();

    int songRows = kSongRows;
    // The daily row takes one of the kSongRows places, so the number of rows aimed at stays the
    // same. It appears when the song has no record yet, or one whose dailyExperience is not above
    // zero.
    if (player->TotalGameCounts() >= kDailyRowFromGames) {
        const int dailyId = player->DeliveryMusicId();
        const PlayerMusicData* record = player->GetMusicDataByID(dailyId);
        if (record == nullptr || record->dailyExperience <= 0) {
            if (const MusicData* daily = catalogue->GetMusicDataById(dailyId)) {
                _data.push_back({MusicListScrollerData::kDailyRow, daily});
                --songRows;
            } else {
                Tools::Debug(GlobalEnum::DebugColor::Yellow,
                             "SettlementSongScroller: the daily song " + std::to_string(dailyId) +
                                 " is not in the catalogue; no daily row");
            }
        }
    }

    // Songs without repeats: the first picks of a shuffle, drawn from the shared source.
    const int count = static_cast<int>(songs.size());
    // With fewer songs than places each song is listed once; an empty catalogue gives no picks.
    const int picks = std::min(songRows, count);
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < picks; ++i) {
        // The draw covers only places i and later, so a song already picked cannot come up again;
        // this relies on count being an exclusive upper bound. From the order 0 1 2 3, drawing 2
        // at the first step gives 2 1 0 3: song 2 is taken and the next draw is among 1, 0 and 3.
        const int j = Tools::SysRandom(i, count);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        _data.push_back({MusicListScrollerData::kSongRow, &songs[static_cast<size_t>(order[static_cast<size_t>(i)])]});
    }
}

void SettlementSongScroller::OnChangeTitlePos() {
    if (m_Scroller == nullptr) return;
    const float limit = kTitleTravel - m_BarHeight;
    // The title follows the content between two stops. With a travel of 200 and a bar of 40 the
    // limit is 160: content at 100 puts the title at 60, content at 300 would give 260 and is held
    // at 160, and content pulled below zero leaves it at -40.
    float y = std::max(m_Scroller->GetContent()->anchoredPosition.y - m_BarHeight, -m_BarHeight);
    if (y > limit) {
        // Rows now pass under the header that stays at the top: clip them there.
        m_ScrollerMaskPad[kPadTop] = static_cast<float>(PadTop) - limit;
        if (ScrollerMask != nullptr) ScrollerMask->padding.top = m_ScrollerMaskPad[kPadTop];
        y = limit;
    }
    if (m_Title != nullptr) m_Title->anchoredPosition = {0.0f, y};
}

int SettlementSongScroller::GetNumberOfCells(engine::ScrollList&) {
    return static_cast<int>(_data.size());
}

float SettlementSongScroller::GetCellViewSize(engine::ScrollList&, int) {
    return kCellSize;
}

engine::ScrollListCellView* SettlementSongScroller::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    // Null is returned for an index outside the rows, for a row without a song and for a template
    // that did not load.
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= _data.size()) return nullptr;
    const MusicListScrollerData& row = _data[static_cast<size_t>(dataIndex)];
    if (row.musicData == nullptr) return nullptr;
    const bool daily = row.DataType == MusicListScrollerData::kDailyRow;
    const std::shared_ptr<const engine::Prefab>& prefab = daily ? m_DailyMusicItem : m_MusicItem;
    if (prefab == nullptr) return nullptr;
    // Both kinds of row are made through the same base call; only the template differs.
    return MusicItemBase::CellFor(list, *prefab, *row.musicData);
}

}  // namespace CarGame
