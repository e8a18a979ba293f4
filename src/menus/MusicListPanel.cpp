/*
 * Runs the song page: a list of songs for the chosen category, a title that slides away with it, a
 * search view in its place, and a strip for stepping through cars. The layout reader stores paths
 * as text, and ResolvePaths turns them into components before the buttons are wired. FirstStart
 * builds the rows and hands the list to the scroller, which asks back for count, size and cells.
 * Events arrive while the page is enabled and rebuild the rows or redraw what is shown. The rows
 * point into the song catalogue, so they must be rebuilt whenever it is replaced.
 */
#include "menus/MusicListPanel.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "audio_fx/EffectsAudioMgr.h"
#include "content/CarTable.h"
#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "menus/CarSkillLine.h"
#include "menus/DailyMusicItem.h"
#include "menus/HomePanelDataMgr.h"
#include "menus/MusicItem.h"
#include "menus/MusicSearchPanel.h"
#include "menus/PlayerTitleDataCtrl.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIPath.h"
#include "ui/framework/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
using TitleType = GlobalEnum::MusicTitleType;

constexpr int kNewTag = 1;      // MusicTag.New
constexpr int kHardHard = 2;    // MusicHard.Hard
constexpr int kExpertHard = 3;  // MusicHard.Expert

// The keys of the references a layout gives by path, in declaration order.
constexpr const char* kPathKeys[] = {"MusicListScroller", "ScrollerMask",     "TitleRect",    "SearchBtn",
                                     "OnCloseSearchBtn",  "MusicSearchPanel", "m_CarLeftBtn", "m_CarRightBtn",
                                     "m_CarDataText",     "m_CarInuseRect",   "m_CarUseBtn",  "m_CarRawImage",
                                     "m_TitleCtrl"};

// Hides by scale, so the object stays active and its components keep their state.
void SetShown(engine::Component* c, bool shown) {
    if (c == nullptr) return;
    const float s = shown ? 1.0f : 0.0f;
    c->GetTransform().SetLocalScale({s, s, s});
}

// Sets a reference from the object at its path: the component of its type there, if any.
template <class R>
std::function<bool(engine::GameObject*)> Into(R*& field) {
    // The lambda holds a reference to the panel's field, so it must not outlive the panel;
    // ResolvePaths uses it only within its own call.
    return [&field](engine::GameObject* o) {
        field = o != nullptr ? o->GetComponent<R>() : nullptr;
        return field != nullptr;
    };
}
}  // namespace

struct MusicListPanelLayout {
    static void AddPath(MusicListPanel& p, std::string key, std::string path) {
        p.m_Paths.emplace_back(std::move(key), std::move(path));
    }
};

// Nothing is looked up while the layout is read: paths and addresses are kept as text, and
// ResolvePaths uses them later.
engine::UiLayoutLoader::ComponentReader MusicListPanel::LayoutReader() {
    UIWidgetLayout<MusicListPanel> layout;
    for (const char* key : kPathKeys)
        layout.Path(key, [key](MusicListPanel& p, std::string path) {
            MusicListPanelLayout::AddPath(p, key, std::move(path));
        });
    layout.Path("m_MusicItem", [](MusicListPanel& p, std::string a) { p.m_MusicItemAddress = std::move(a); });
    layout.Path("m_DailyMusicItem",
                [](MusicListPanel& p, std::string a) { p.m_DailyMusicItemAddress = std::move(a); });
    layout.Int("PadTop", [](MusicListPanel& p, int v) { p.PadTop = v; });
    return layout.Reader();
}

void MusicListPanel::ResolvePaths() {
    // Awake, OnEnable and FirstStart all call this, and whichever comes first does the work. A
    // second pass would find m_Paths empty.
    if (m_Resolved) return;
    m_Resolved = true;
    engine::GameObject& self = GetGameObject();
    using Setter = std::function<bool(engine::GameObject*)>;
    const std::pair<std::string_view, Setter> refs[] = {{"MusicListScroller", Into(MusicListScroller)},
                                                        {"ScrollerMask", Into(ScrollerMask)},
                                                        {"TitleRect", Into(TitleRect)},
                                                        {"SearchBtn", Into(SearchBtn)},
                                                        {"OnCloseSearchBtn", Into(OnCloseSearchBtn)},
                                                        {"MusicSearchPanel", Into(MusicSearchPanel)},
                                                        {"m_CarLeftBtn", Into(m_CarLeftBtn)},
                                                        {"m_CarRightBtn", Into(m_CarRightBtn)},
                                                        {"m_CarDataText", Into(m_CarDataText)},
                                                        {"m_CarInuseRect", Into(m_CarInuseRect)},
                                                        {"m_CarUseBtn", Into(m_CarUseBtn)},
                                                        {"m_CarRawImage", Into(m_CarRawImage)},
                                                        {"m_TitleCtrl", Into(m_TitleCtrl)}};
    for (const auto& [key, path] : m_Paths) {
        // A path that finds nothing still reaches the setter, which then clears the field and
        // reports false; the users of these fields therefore test for null.
        engine::GameObject* o = UIPath::Find(self, path);
        bool fit = false;
        for (const auto& [name, set] : refs)
            if (name == key) fit = set(o);
        if (!fit)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         self.GetName() + ": nothing fit for " + key + " at '" + path + "'");
    }
    m_Paths.clear();
    // The page is made while the home screen builds itself: its cells are read at once.
    if (m_MusicItem == nullptr) m_MusicItem = UITemplate::LoadNow(*this, "song entry", m_MusicItemAddress);
    if (m_DailyMusicItem == nullptr)
        m_DailyMusicItem = UITemplate::LoadNow(*this, "daily entry", m_DailyMusicItemAddress);
    if (ScrollerMask != nullptr) {
        const engine::RectOffset& p = ScrollerMask->padding;
        m_ScrollerMaskPad = {p.left, p.bottom, p.right, p.top};
    }
    // The table holds the address of each button field, not the button, so Wire reads whatever the
    // field holds at that moment. It must be filled before Wire runs, or no button would react.
    m_Clicks = {{&SearchBtn, &MusicListPanel::OpenSearchPanel},
                {&OnCloseSearchBtn, &MusicListPanel::CloseSearchPanel},
                {&m_CarLeftBtn, &MusicListPanel::OnCarLeft},
                {&m_CarRightBtn, &MusicListPanel::OnCarRight},
                {&m_CarUseBtn, &MusicListPanel::OnCarUse}};
}

void MusicListPanel::Awake() {
    ResolvePaths();
}

void MusicListPanel::Start() {
    FirstStart();
}

void MusicListPanel::FirstStart() {
    // Start and OnShowPanel both come here and the first one wins; a second run would add another
    // scroll listener.
    if (m_Started) return;
    m_Started = true;
    ResolvePaths();
    // The category the tabs hold: All on a first run, the last choice when the page is
    // made again in a later scene.
    ChangeState(HomePanelDataMgr::Instance()->MusicTitleType(), false);
    if (MusicListScroller != nullptr) {
        // The rows exist by now, which matters because the list asks this panel for its cells once
        // it has a delegate and reloads. That is also why ChangeState was told not to reload.
        MusicListScroller->SetDelegate(this);
        // The list lays out its own rows: the room above the first row is its padding.
        MusicListScroller->padding.top = static_cast<float>(PadTop);
        MusicListScroller->ReloadData();
        MusicListScroller->RefreshLayout();
        m_ScrollListener = MusicListScroller->onScrolled.AddListener([this](float) { OnChangeTitlePos(); });
    } else {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "MusicListPanel: no song list to fill");
    }
    // The state for a list at the top: the full PadTop is masked, and OnChangeTitlePos lowers it
    // as the list scrolls.
    m_ScrollerMaskPad = {0.0f, 0.0f, 0.0f, static_cast<float>(PadTop)};
    if (ScrollerMask != nullptr) {
        engine::RectOffset& p = ScrollerMask->padding;
        p.left = m_ScrollerMaskPad[kPadLeft];
        p.bottom = m_ScrollerMaskPad[kPadBottom];
        p.right = m_ScrollerMaskPad[kPadRight];
        p.top = m_ScrollerMaskPad[kPadTop];
    }
    OnSwitchPanel(kListState);
    // If OnEnable ran before any rows existed, its jump did nothing, so the current song is sought
    // again here.
    OnJumpToDataIndex();
}

void MusicListPanel::OnEnable() {
    // Must precede Wire, which needs m_Clicks. The two calls at the end do nothing until
    // ChangeState has set m_HasView.
    ResolvePaths();
    Wire();
    OnJumpToDataIndex();
    OnPlayAudio();
}

void MusicListPanel::OnDisable() {
    Unwire();
}

void MusicListPanel::OnDestroy() {
    Unwire();
    if (MusicListScroller != nullptr) {
        MusicListScroller->onScrolled.RemoveListener(m_ScrollListener);
        if (MusicListScroller->GetDelegate() == this) MusicListScroller->SetDelegate(nullptr);
    }
}

void MusicListPanel::Wire() {
    if (m_Wired) return;
    m_Wired = true;
    for (Click& c : m_Clicks) {
        // Remembers the button actually used, so Unwire takes the listener off that one even if
        // the field has changed since.
        c.attachedTo = *c.button;
        if (c.attachedTo == nullptr) continue;
        auto handler = c.handler;
        c.id = c.attachedTo->onClick.AddListener([this, handler] { (this->*handler)(); });
    }
    EventManager::OnClickHomeTitleNotify.AddEventHandler(
        Action<TitleType>::Bind(this, &MusicListPanel::OnChangeState));
    EventManager::OnCarAdNumNotify.AddEventHandler(
        Action<int>::Bind(this, &MusicListPanel::OnCarAdNumNotify));
    EventManager::OnChangeTheCarUsedNotify.AddEventHandler(
        Action<>::Bind(this, &MusicListPanel::OnChangeTheCarUsedNotify));
    EventManager::OnPlayMusicAudio.AddEventHandler(Action<>::Bind(this, &MusicListPanel::OnPlayAudio));
    EventManager::OnMusicListChangedNotify.AddEventHandler(Action<>::Bind(this, &MusicListPanel::OnMusicListChanged));
}

void MusicListPanel::OnMusicListChanged() {
    // Song pointers in the old rows are stale once the catalogue has been replaced, so the rows
    // are rebuilt before the list draws again; the category stays.
    ChangeState(HomePanelDataMgr::Instance()->MusicTitleType(), true);
}

void MusicListPanel::Unwire() {
    if (!m_Wired) return;
    m_Wired = false;
    for (Click& c : m_Clicks) {
        if (c.attachedTo != nullptr) c.attachedTo->onClick.RemoveListener(c.id);
        c.attachedTo = nullptr;
    }
    // Each handler added in Wire has its counterpart here, built from the same object and method;
    // a new one must be entered in both.
    EventManager::OnClickHomeTitleNotify.RemoveEventHandler(
        Action<TitleType>::Bind(this, &MusicListPanel::OnChangeState));
    EventManager::OnCarAdNumNotify.RemoveEventHandler(
        Action<int>::Bind(this, &MusicListPanel::OnCarAdNumNotify));
    EventManager::OnChangeTheCarUsedNotify.RemoveEventHandler(
        Action<>::Bind(this, &MusicListPanel::OnChangeTheCarUsedNotify));
    EventManager::OnPlayMusicAudio.RemoveEventHandler(Action<>::Bind(this, &MusicListPanel::OnPlayAudio));
    EventManager::OnMusicListChangedNotify.RemoveEventHandler(
        Action<>::Bind(this, &MusicListPanel::OnMusicListChanged));
}

void MusicListPanel::OnShowPanel(bool isShow) {
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    // Shown before its first frame: the page starts now, so the strip and header below
    // find the list built.
    FirstStart();
    if (m_CarRawImage != nullptr)
        if (RendererTextureMgr* textures = RendererTextureMgr::Instance())
            m_CarRawImage->texture = textures->OnGetRt();
    const auto& cars = StoreDataMgr::Instance()->CarTableList();
    // Zero covers a missing table as well as an empty one, so cars can be dereferenced in the else
    // branch.
    if (CarCount() == 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "MusicListPanel: the car catalogue is empty; no car strip");
    } else {
        const int inUse = PlayerDataMgr::Instance()->CurCarId();
        auto it =
            std::find_if(cars->begin(), cars->end(), [inUse](const CarTable& t) { return t.id == inUse; });
        if (it == cars->end())
            Tools::Debug(
                GlobalEnum::DebugColor::Yellow,
                "MusicListPanel: the car in use " + std::to_string(inUse) + " is not in the catalogue");
        // A car in use that is not in the catalogue falls back to the first car, so the strip
        // still has something to show.
        m_CarIndex = it == cars->end() ? 0 : static_cast<int>(it - cars->begin());
        OnCreateCar(m_CarIndex);
    }
    OnChangeTitlePos();
}

void MusicListPanel::OnBackTop() {
    if (MusicListScroller != nullptr) MusicListScroller->JumpToDataIndex(0);
}

void MusicListPanel::OnChangeState(TitleType type) {
    ChangeState(type, true);
}

// Each row stores the address of a song inside the catalogue, so the result is good only until the
// catalogue is replaced. An empty result is valid, for instance Favorite with nothing collected.
std::vector<MusicListScrollerData> MusicListPanel::BuildRows(TitleType titleType) {
    const MusicListDataMgr* catalogue = MusicListDataMgr::Instance();
    const std::vector<MusicData>& songs = catalogue->AllMusicDatas();
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    std::vector<MusicListScrollerData> rows;
    auto keep = [&](auto wanted) {
        for (const MusicData& song : songs)
            if (wanted(song)) rows.push_back({MusicListScrollerData::kSongRow, &song});
    };
    switch (titleType) {
        case TitleType::All: {
            const int dailyId = player->DeliveryMusicId();
            // The daily song gets a row of its own and also stays in the full list below, so it
            // appears twice under All.
            if (const MusicData* daily = catalogue->GetMusicDataById(dailyId))
                rows.push_back({MusicListScrollerData::kDailyRow, daily});
            else
                Tools::Debug(GlobalEnum::DebugColor::Yellow, "MusicListPanel: the daily song " +
                                                                 std::to_string(dailyId) +
                                                                 " is not in the catalogue; no daily row");
            keep([](const MusicData&) { return true; });
            break;
        }
        case TitleType::New:
            keep([](const MusicData& s) { return s.tag == kNewTag; });
            break;
        case TitleType::Hard:
            keep([](const MusicData& s) { return s.hard == kHardHard; });
            break;
        case TitleType::Expert:
            keep([](const MusicData& s) { return s.hard == kExpertHard; });
            break;
        case TitleType::Favorite:
            keep([player](const MusicData& s) { return player->FindCollectSongById(s.id); });
            break;
        case TitleType::MyMusic:
            keep([](const MusicData& s) { return s.IsLibrarySong(); });
            break;
    }
    return rows;
}

void MusicListPanel::ChangeState(TitleType titleType, bool isRefresh) {
    _data = BuildRows(titleType);
    m_HasView = true;
    if (isRefresh && MusicListScroller != nullptr) MusicListScroller->ReloadData();
}

void MusicListPanel::OnJumpToDataIndex() {
    if (!m_HasView || MusicListScroller == nullptr) return;
    const int current = PlayerDataMgr::Instance()->CurPlayMusicId();
    int target = 0;
    for (size_t i = 0; i < _data.size(); ++i)
        if (_data[i].musicData != nullptr && _data[i].musicData->id == current) {
            // Lands one row above the current song: a match at row 5 jumps to 4, a match at row 0
            // or none at all to 0. The first match counts, so under All a current song that is
            // also the daily one leads to the top.
            target = i > 0 ? static_cast<int>(i) - 1 : 0;
            break;
        }
    MusicListScroller->JumpToDataIndex(target);
}

void MusicListPanel::OnChangeTitlePos() {
    if (MusicListScroller == nullptr) return;
    engine::RectTransform* content = MusicListScroller->GetContent();
    if (content == nullptr) return;
    // A negative offset, as when the list is pulled past its top, counts as 0 and does not push
    // the title the other way.
    const float y = std::max(content->anchoredPosition.y, 0.0f);
    const float h = std::min(y, kTitleTravel);
    if (TitleRect != nullptr) TitleRect->anchoredPosition = {TitleRect->anchoredPosition.x, h};
    // If PadTop were 300 and kTitleTravel 200, an offset of 120 would move the title by 120 and
    // leave 180 masked; an offset of 500 stops at 200 and 100, and being past the travel it also
    // asks for the back-to-top button.
    m_ScrollerMaskPad[kPadTop] = static_cast<float>(PadTop) - h;
    if (ScrollerMask != nullptr) ScrollerMask->padding.top = m_ScrollerMaskPad[kPadTop];
    EventManager::OnShowBackTopNotify.BroadCastEvent(y > kTitleTravel);
}

void MusicListPanel::OpenSearchPanel() {
    OnSwitchPanel(kSearchState);
    // The list is hidden now and will not be scrolled, so the button has to be put away here.
    EventManager::OnShowBackTopNotify.BroadCastEvent(false);
}

void MusicListPanel::CloseSearchPanel() {
    OnSwitchPanel(kListState);
}

void MusicListPanel::OnSwitchPanel(int state) {
    const bool search = state == kSearchState;
    if (MusicSearchPanel != nullptr) MusicSearchPanel->GetGameObject().SetActive(search);
    if (TitleRect != nullptr) TitleRect->GetGameObject().SetActive(!search);
    if (MusicListScroller != nullptr) MusicListScroller->GetGameObject().SetActive(!search);
}

void MusicListPanel::OnPlayAudio() {
    if (m_HasView && MusicListScroller != nullptr) MusicListScroller->RefreshActiveCellViews();
}

int MusicListPanel::CarCount() const {
    const auto& cars = StoreDataMgr::Instance()->CarTableList();
    return cars ? static_cast<int>(cars->size()) : 0;
}

// Both arrows step through every car and wrap at the ends.
void MusicListPanel::OnCarLeft() {
    const int count = CarCount();
    if (count == 0) return;
    // Adding count first keeps the left operand from going negative, since % keeps the sign in
    // C++: with 5 cars, index 0 gives (0 - 1 + 5) % 5 = 4.
    m_CarIndex = (m_CarIndex - 1 + count) % count;
    OnCreateCar(m_CarIndex);
}

void MusicListPanel::OnCarRight() {
    const int count = CarCount();
    if (count == 0) return;
    m_CarIndex = (m_CarIndex + 1) % count;
    OnCreateCar(m_CarIndex);
}

// Makes the car at index the previewed one: plays the sound, tells listeners its id, records it
// with StoreDataMgr for OnCarUse, and updates the strip. Opening the page comes through here too,
// so the sound is asked for then as well.
void MusicListPanel::OnCreateCar(int index) {
    const auto& cars = StoreDataMgr::Instance()->CarTableList();
    if (!cars || index < 0 || static_cast<size_t>(index) >= cars->size()) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "MusicListPanel: no car at index " + std::to_string(index));
        return;
    }
    if (EffectsAudioMgr* sounds = EffectsAudioMgr::Instance())
        sounds->Play(GlobalEnum::EffectAudioType::HomeAnim);
    const CarTable& table = (*cars)[static_cast<size_t>(index)];
    EventManager::OnHomeCreateCarNotify.BroadCastEvent(table.id);
    StoreDataMgr::Instance()->OnChangePreviewCarId(table.id);
    OnUpdataCarState(table);
}

void MusicListPanel::OnUpdataCarState(const CarTable& table) {
    const std::string line = CarSkillLine::Of(table);
    if (m_CarDataText != nullptr) {
        m_CarDataText->text = line;
        engine::Transform* parent = m_CarDataText->GetTransform().GetParent();
        // The parent is scaled rather than the text, so whatever else sits under it vanishes with
        // an empty line.
        const float s = line.empty() ? 0.0f : 1.0f;
        if (parent != nullptr) parent->SetLocalScale({s, s, s});
    }
    const bool inUse = table.id == PlayerDataMgr::Instance()->CurCarId();
    SetShown(m_CarInuseRect, inUse);
    SetShown(m_CarUseBtn, !inUse);
}

// Repeats only the last step of OnCreateCar, so a notification brings no sound and no new preview.
// Does nothing when there is no car at m_CarIndex.
void MusicListPanel::RedrawStrip() {
    const auto& cars = StoreDataMgr::Instance()->CarTableList();
    if (cars && m_CarIndex >= 0 && static_cast<size_t>(m_CarIndex) < cars->size())
        OnUpdataCarState((*cars)[static_cast<size_t>(m_CarIndex)]);
}

void MusicListPanel::OnCarAdNumNotify(int) {
    RedrawStrip();
}

void MusicListPanel::OnChangeTheCarUsedNotify() {
    RedrawStrip();
}

void MusicListPanel::OnCarUse() {
    // Acts on the preview id that OnCreateCar records. The strip is not redrawn here but when
    // OnChangeTheCarUsedNotify arrives.
    PlayerDataMgr::Instance()->OnChangeTheCarUsed(StoreDataMgr::Instance()->PreviewCarId());
}

int MusicListPanel::GetNumberOfCells(engine::ScrollList&) {
    // Rows, not songs: under All the daily row counts too. The list must be reloaded after _data
    // changes, or it works with an old count.
    return static_cast<int>(_data.size());
}

float MusicListPanel::GetCellViewSize(engine::ScrollList&, int) {
    return kCellSize;
}

engine::ScrollListCellView* MusicListPanel::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    // A null return means no cell: for an index outside the rows, a template that did not load or
    // a row without a song.
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= _data.size()) return nullptr;
    const MusicListScrollerData& row = _data[static_cast<size_t>(dataIndex)];
    const bool daily = row.DataType == MusicListScrollerData::kDailyRow;
    const std::shared_ptr<const engine::Prefab>& prefab = daily ? m_DailyMusicItem : m_MusicItem;
    if (prefab == nullptr || row.musicData == nullptr) return nullptr;
    return MusicItemBase::CellFor(list, *prefab, *row.musicData);
}

}  // namespace CarGame
