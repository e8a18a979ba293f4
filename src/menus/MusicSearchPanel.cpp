/*
 * Turns the text of a field into a list of catalogue songs and serves it to a virtualised
 * scroller. The layout setters only store paths, which are resolved at the first wake or
 * activation. That first activation also fills the list; afterwards a change of the text or of the
 * catalogue goes through OnSearchInput, which rebuilds _data and reloads the scroller, and the
 * scroller takes its rows from the delegate methods. The rows point into the catalogue, so its
 * change notice stays subscribed while the page is hidden, whereas the field, button and audio
 * listeners last from OnEnable to OnDisable.
 */
#include "menus/MusicSearchPanel.h"

#include <utility>

#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "menus/MusicItem.h"
#include "ui/framework/UIPath.h"
#include "ui/framework/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
constexpr int kHotTag = 2;  // MusicTag.Hot


// Folds A to Z by hand, so the result does not depend on the locale and the bytes of UTF-8 letters
// pass unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

// As a friend this reaches the page's private path fields, which the public reader could not set
// otherwise.
struct MusicSearchPanelLayout {
    using P = MusicSearchPanel;
    static void Scroller(P& p, std::string s) { p.m_ScrollerPath = std::move(s); }
    static void Input(P& p, std::string s) { p.m_InputPath = std::move(s); }
    static void Clear(P& p, std::string s) { p.m_ClearPath = std::move(s); }
    static void Item(P& p, std::string s) { p.m_MusicItemAddress = std::move(s); }
};

engine::UiLayoutLoader::ComponentReader MusicSearchPanel::LayoutReader() {
    using L = MusicSearchPanelLayout;
    return UIWidgetLayout<MusicSearchPanel>()
        .Path("SearchScroller", &L::Scroller)
        .Path("SearchInputField", &L::Input)
        .Path("ClearInput", &L::Clear)
        .Path("m_MusicItem", &L::Item)
        .Reader();
}

void MusicSearchPanel::ResolvePaths() {
    // The flag is set before the lookups, so a path that finds nothing is not tried again;
    // references that are already set are kept.
    if (m_Resolved) return;
    m_Resolved = true;
    engine::GameObject& self = GetGameObject();
    if (SearchScroller == nullptr) UIPath::Resolve(self, m_ScrollerPath, SearchScroller);
    if (SearchInputField == nullptr) UIPath::Resolve(self, m_InputPath, SearchInputField);
    if (ClearInput == nullptr) UIPath::Resolve(self, m_ClearPath, ClearInput);
    if (m_MusicItem == nullptr) m_MusicItem = UITemplate::LoadNow(*this, "song entry", m_MusicItemAddress);
}

void MusicSearchPanel::Awake() {
    ResolvePaths();
}

// The page's first start happens on its first activation, before its field is heard, so
// a text typed in that same frame is not overwritten by the opening list.
void MusicSearchPanel::FirstStart() {
    if (m_Started) return;
    m_Started = true;
    // The delegate must be in place before OnSearchInput below reloads the list, as the row count
    // and cells come from it.
    if (SearchScroller != nullptr) SearchScroller->SetDelegate(this);
    m_FollowsCatalogue = true;
    EventManager::OnMusicListChangedNotify.AddEventHandler(Action<>::Bind(this, &MusicSearchPanel::OnMusicListChanged));
    OnSearchInput("");
}

// The old results point into the replaced catalogue, so they are searched anew with the text now
// in the field; without a field the hot songs are listed.
void MusicSearchPanel::OnMusicListChanged() {
    OnSearchInput(SearchInputField != nullptr ? SearchInputField->GetText() : std::string());
}

void MusicSearchPanel::OnEnable() {
    ResolvePaths();
    FirstStart();
    // A second enable without a disable between must not add the listeners twice.
    if (m_Listening) return;
    m_Listening = true;
    if (SearchInputField != nullptr)
        m_InputListener =
            SearchInputField->onValueChanged.AddListener([this](const std::string& t) { OnSearchInput(t); });
    if (ClearInput != nullptr) m_ClearListener = ClearInput->onClick.AddListener([this] { OnClearInput(); });
    EventManager::OnPlayMusicAudio.AddEventHandler(Action<>::Bind(this, &MusicSearchPanel::OnPlayAudio));
}

// Does nothing when not listening, so OnDestroy can call it again. The field and button listeners
// go by their stored ids, the audio notice by an equal binding.
void MusicSearchPanel::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    if (SearchInputField != nullptr) SearchInputField->onValueChanged.RemoveListener(m_InputListener);
    if (ClearInput != nullptr) ClearInput->onClick.RemoveListener(m_ClearListener);
    EventManager::OnPlayMusicAudio.RemoveEventHandler(Action<>::Bind(this, &MusicSearchPanel::OnPlayAudio));
}

void MusicSearchPanel::OnDestroy() {
    OnDisable();
    if (m_FollowsCatalogue)
        EventManager::OnMusicListChangedNotify.RemoveEventHandler(
            Action<>::Bind(this, &MusicSearchPanel::OnMusicListChanged));
    m_FollowsCatalogue = false;
    // Clears the delegate only while it is still this page, so one set by someone else stays.
    if (SearchScroller != nullptr && SearchScroller->GetDelegate() == this)
        SearchScroller->SetDelegate(nullptr);
}

std::vector<const MusicData*> MusicSearchPanel::Search(const std::vector<MusicData>& songs,
                                                       const std::string& text) {
    std::vector<const MusicData*> found;
    if (text.empty()) {
        for (const MusicData& song : songs)
            if (song.tag == kHotTag) found.push_back(&song);
        return found;
    }
    const std::string query = Lower(text);
    // The name may hold the query at any position: "RO" becomes "ro" and finds "Euro Beat". A
    // single space is not empty, so it finds the names with a space.
    for (const MusicData& song : songs)
        if (Lower(song.name).find(query) != std::string::npos) found.push_back(&song);
    return found;
}

void MusicSearchPanel::OnSearchInput(const std::string& text) {
    // The rows are replaced before the reload, so the list never rebuilds from the old ones.
    _data = Search(MusicListDataMgr::Instance()->AllMusicDatas(), text);
    if (SearchScroller != nullptr) SearchScroller->ReloadData();
}

void MusicSearchPanel::OnClearInput() {
    if (SearchInputField != nullptr) SearchInputField->SetText("");
}

void MusicSearchPanel::OnPlayAudio() {
    // A preview starting or stopping changes no row, so the results stay as they are.
    if (SearchScroller != nullptr) SearchScroller->RefreshActiveCellViews();
}

int MusicSearchPanel::GetNumberOfCells(engine::ScrollList&) {
    return static_cast<int>(_data.size());
}

float MusicSearchPanel::GetCellViewSize(engine::ScrollList&, int) {
    return kCellSize;
}

engine::ScrollListCellView* MusicSearchPanel::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    // Without a template or for an index outside the results there is no cell to give.
    if (m_MusicItem == nullptr || dataIndex < 0 || static_cast<size_t>(dataIndex) >= _data.size())
        return nullptr;
    return MusicItemBase::CellFor(list, *m_MusicItem, *_data[static_cast<size_t>(dataIndex)]);
}

}  // namespace CarGame
