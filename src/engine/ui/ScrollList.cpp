/*
 * Shows a long list with cell views only for the rows near the viewport. DoReload reads row
 * lengths from the delegate, ApplyLayout turns them into start positions and a content length, and
 * RefreshActive searches those to recycle cells that left and request the ones missing. Scrolling
 * reaches RefreshActive through the ScrollRect listener or SetScrollPosition. Delegates and
 * listeners may call back into the list, so requests made during a refresh pass are flagged and
 * handled later, and loops that can trigger callbacks walk copies of m_Active.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

void Erase(std::vector<ScrollListCellView*>& v, const ScrollListCellView* cell) {
    v.erase(std::remove(v.begin(), v.end(), cell), v.end());
}

bool Contains(const std::vector<ScrollListCellView*>& v, const ScrollListCellView* cell) {
    // Compares addresses without reading the cell, so it can be asked about a pointer from an
    // older copy of a list.
    return std::find(v.begin(), v.end(), cell) != v.end();
}

RectTransform& RectOf(GameObject& o) {
    auto* rt = o.GetComponent<RectTransform>();
    return rt ? *rt : *o.AddComponent<RectTransform>();
}

}  // namespace

void ScrollList::Awake() {
    SetUp();
}

// Runs many times: the listener is added only when the ScrollRect is first found, while the axes
// are set on each call so that a changed direction takes effect.
bool ScrollList::SetUp() {
    if (m_ScrollRect == nullptr) {
        m_ScrollRect = GetGameObject().GetComponent<ScrollRect>();
        if (m_ScrollRect == nullptr) m_ScrollRect = GetGameObject().AddComponent<ScrollRect>();
        m_ListenerId = m_ScrollRect->onValueChanged.AddListener([this](Vector2) { OnScrollRectMoved(); });
    }
    m_ScrollRect->vertical = IsVertical();
    m_ScrollRect->horizontal = !IsVertical();
    if (m_ScrollRect->content == nullptr) {
        GameObject& parent =
            m_ScrollRect->viewport ? m_ScrollRect->viewport->GetGameObject() : GetGameObject();
        GameObject* content = GetScene().CreateGameObject("Content", &parent.GetTransform());
        m_ScrollRect->content = &RectOf(*content);
    }
    return true;
}

ScrollRect* ScrollList::GetScrollRect() {
    SetUp();
    return m_ScrollRect;
}

RectTransform* ScrollList::GetContent() {
    SetUp();
    return m_ScrollRect->content;
}

float ScrollList::ViewLength() {
    Rect view = GetScrollRect()->GetViewBounds();
    return IsVertical() ? view.height : view.width;
}

float ScrollList::GetScrollRectSize() {
    return ViewLength();
}

float ScrollList::GetScrollSize() {
    // Content of 1000 in a view of 300 scrolls up to 700; content shorter than the view gives 0.
    return std::max(m_ContentLength - ViewLength(), 0.0f);
}

float ScrollList::GetScrollPosition() {
    RectTransform* content = GetContent();
    // Scrolling forward moves vertical content up (positive y) but horizontal content left
    // (negative x), hence the sign.
    return IsVertical() ? content->anchoredPosition.y : -content->anchoredPosition.x;
}

void ScrollList::ApplyLayout() {
    RectTransform* content = GetContent();
    const bool vertical = IsVertical();
    // Recorded so that LateUpdate can tell when a field has changed since this layout.
    m_LaidOutPadding = padding;
    m_LaidOutSpacing = spacing;
    m_LaidOutDirection = scrollDirection;
    m_Starts.resize(m_Sizes.size());
    float pos = vertical ? padding.top : padding.left;
    for (size_t i = 0; i < m_Sizes.size(); ++i) {
        if (i > 0) pos += spacing;
        // With padding.top 10, spacing 5 and lengths 20 and 30, the starts are 10 and 35 and pos
        // ends at 65; no spacing follows the last row.
        m_Starts[i] = pos;
        pos += m_Sizes[i];
    }
    m_ContentLength = std::max(pos + (vertical ? padding.bottom : padding.right), 0.0f);

    // The content hangs from the viewport's leading edge and spans it across.
    float scroll = GetScrollPosition();
    // The scroll is carried over unclamped and the cross-axis offset is reset to 0; the callers
    // clamp afterwards through SetScrollPosition.
    if (vertical) {
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, m_ContentLength};
        content->anchoredPosition = {0.0f, scroll};
    } else {
        content->anchorMin = {0.0f, 0.0f};
        content->anchorMax = {0.0f, 1.0f};
        content->pivot = {0.0f, 0.5f};
        content->sizeDelta = {m_ContentLength, 0.0f};
        content->anchoredPosition = {-scroll, 0.0f};
    }
    for (ScrollListCellView* cell : m_Active) PlaceCell(*cell);
}

void ScrollList::PlaceCell(ScrollListCellView& cell) {
    // A recycled cell has index -1, and a row may no longer exist after the count shrank; neither
    // has a start to read.
    if (cell.dataIndex < 0 || static_cast<size_t>(cell.dataIndex) >= m_Sizes.size()) return;
    RectTransform& rt = RectOf(cell.GetGameObject());
    float start = m_Starts[static_cast<size_t>(cell.dataIndex)];
    float size = m_Sizes[static_cast<size_t>(cell.dataIndex)];
    if (IsVertical()) {
        rt.anchorMin = {0.0f, 1.0f};
        rt.anchorMax = {1.0f, 1.0f};
        rt.pivot = {0.5f, 1.0f};
        // The cell stretches across the content less both side insets. With left 20 and right 10
        // it is 30 narrower and its centre shifts by 5, which puts its edges exactly at the
        // insets. The start is negated because y grows upward.
        rt.sizeDelta = {-padding.Horizontal(), size};
        rt.anchoredPosition = {(padding.left - padding.right) * 0.5f, -start};
    } else {
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {0.0f, 1.0f};
        rt.pivot = {0.0f, 0.5f};
        rt.sizeDelta = {size, -padding.Vertical()};
        rt.anchoredPosition = {start, (padding.bottom - padding.top) * 0.5f};
    }
}

void ScrollList::ReloadData(float scrollPositionFactor) {
    if (m_Refreshing) {
        // Asked from inside the delegate or a cell: done once the current pass ends.
        m_ReloadPending = true;
        // Several requests during one pass collapse into a single reload, and the last factor
        // wins.
        m_PendingFactor = scrollPositionFactor;
        return;
    }
    DoReload(scrollPositionFactor);
}

void ScrollList::DoReload(float factor) {
    SetUp();
    // Lets a row that is still missing be reported again after a reload.
    m_LastMissingRow = -1;
    // Recycle runs listeners that may change m_Active, so the loop walks a copy and checks that
    // each cell is still listed before touching it.
    std::vector<ScrollListCellView*> active = m_Active;
    for (ScrollListCellView* cell : active)
        if (Contains(m_Active, cell)) Recycle(*cell);
    m_Sizes.clear();
    int count = m_Delegate ? m_Delegate->GetNumberOfCells(*this) : 0;
    if (count < 0) count = 0;
    m_Sizes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float size = m_Delegate->GetCellViewSize(*this, i);
        // A single NaN or infinite length would spread into every later start, and a negative one
        // would pull later rows back, so such rows get length 0.
        m_Sizes.push_back(std::isfinite(size) && size > 0.0f ? size : 0.0f);
    }
    ApplyLayout();
    // std::clamp passes NaN through, so it has to be replaced first.
    if (!std::isfinite(factor)) factor = 0.0f;
    SetScrollPosition(std::clamp(factor, 0.0f, 1.0f) * GetScrollSize());
    RefreshActive();
}

void ScrollList::RefreshLayout() {
    // Read before the layout changes, then clamped to the new range: if content shrinks from 1000
    // to 400 in a view of 300, position 600 becomes 100.
    float position = GetScrollPosition();
    ApplyLayout();
    SetScrollPosition(position);
    RefreshActive();
}

void ScrollList::SetScrollPosition(float position) {
    ScrollRect* scrollRect = GetScrollRect();
    if (!std::isfinite(position)) position = 0.0f;
    position = std::clamp(position, 0.0f, GetScrollSize());
    scrollRect->StopMovement();
    RectTransform* content = GetContent();
    Vector2 target = IsVertical() ? Vector2{content->anchoredPosition.x, position}
                                  : Vector2{-position, content->anchoredPosition.y};
    // Moving the content comes back through OnScrollRectMoved.
    scrollRect->SetContentAnchoredPosition(target);
    // Called here too, so the cells are brought up to date even if the move did not reach the
    // listener; NotifyScrolled drops a position it has already reported.
    RefreshActive();
    NotifyScrolled();
}

void ScrollList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset) {
    if (m_Sizes.empty()) return;
    // An index out of range goes to the nearest end row; the empty check above keeps the upper
    // bound at 0 or more.
    size_t i = static_cast<size_t>(std::clamp(dataIndex, 0, GetNumberOfCells() - 1));
    float base = (i == 0 && cellOffset == 0.0f) ? 0.0f : m_Starts[i];
    // A row starting at 400 with length 50, both offsets 0.5 and a view of 300 gives 400 + 25 -
    // 150 = 275, which centres the row. SetScrollPosition clamps the result, so rows near the ends
    // may land elsewhere.
    SetScrollPosition(base + cellOffset * m_Sizes[i] - scrollerOffset * ViewLength());
}

float ScrollList::GetScrollPositionForDataIndex(int dataIndex, CellViewPosition position) const {
    if (dataIndex < 0 || dataIndex >= GetNumberOfCells()) return 0.0f;
    size_t i = static_cast<size_t>(dataIndex);
    return position == CellViewPosition::Before ? m_Starts[i] : m_Starts[i] + m_Sizes[i];
}

int ScrollList::GetDataIndexAtPosition(float position) const {
    // The first row whose trailing edge lies past the position.
    size_t lo = 0, hi = m_Sizes.size();
    // The binary search needs trailing edges that never decrease from row to row.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (m_Starts[mid] + m_Sizes[mid] <= position)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Positions in the leading padding, in the spacing between rows or past the last row belong to
    // no row. With rows at 10..30 and 35..65, position 32 finds row 1, whose start 35 lies beyond
    // it, so the answer is -1.
    if (lo == m_Sizes.size() || m_Starts[lo] > position) return -1;
    return static_cast<int>(lo);
}

ScrollListCellView* ScrollList::GetCellViewAtDataIndex(int dataIndex) const {
    for (ScrollListCellView* cell : m_Active)
        if (cell->dataIndex == dataIndex) return cell;
    return nullptr;
}

void ScrollList::RefreshActive() {
    // A nested call only asks for another round; changing the cells here would disturb the pass in
    // progress.
    if (m_Refreshing) {
        m_RefreshAgain = true;
        return;
    }
    m_Refreshing = true;
    // A delegate that scrolls the list while giving a cell makes the pass run again;
    // a few rounds settle any sane one.
    for (int round = 0; round < 4; ++round) {
        // Cleared before the position is read, so a scroll made later in this round is noticed.
        m_RefreshAgain = false;
        float position = GetScrollPosition();
        float from = position - lookAheadBefore;
        float to = position + ViewLength() + lookAheadAfter;
        // Rows [first, last) intersect (from, to).
        size_t first = 0, last = 0;
        {
            // Two binary searches: the first row ending after from, then, starting there, the
            // first row beginning at or after to. With rows of 50 and no gaps, position 120 and a
            // view of 100 give from 120 and to 220, so first is 2 and last is 5.
            size_t lo = 0, hi = m_Sizes.size();
            while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                if (m_Starts[mid] + m_Sizes[mid] <= from)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            first = lo;
            hi = m_Sizes.size();
            while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                if (m_Starts[mid] < to)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            last = lo;
        }
        std::vector<ScrollListCellView*> active = m_Active;
        // Cells are recycled before new ones are requested, so the delegate can reuse them for the
        // rows coming into view.
        for (ScrollListCellView* cell : active) {
            if (!Contains(m_Active, cell)) continue;
            size_t index = static_cast<size_t>(cell->dataIndex);
            if (cell->dataIndex < 0 || index < first || index >= last) Recycle(*cell);
        }
        // A pending reload makes the rows asked for stale: ask for no more.
        for (size_t i = first; i < last && !m_RefreshAgain && !m_ReloadPending; ++i)
            if (GetCellViewAtDataIndex(static_cast<int>(i)) == nullptr) AddCellView(static_cast<int>(i));
        // New cells are appended, so scrolling back puts lower rows after higher ones; sorting
        // restores the row order GetActiveCellViews promises.
        std::sort(m_Active.begin(), m_Active.end(),
                  [](const ScrollListCellView* a, const ScrollListCellView* b) {
                      return a->dataIndex < b->dataIndex;
                  });
        // Stops once a round ran without a nested request, or at once when a reload will replace
        // the rows anyway.
        if (!m_RefreshAgain || m_ReloadPending) break;
    }
    // Must be cleared before DoReload, which calls RefreshActive again; otherwise that call would
    // only set m_RefreshAgain and return without filling the rows.
    m_Refreshing = false;
    if (m_ReloadPending) {
        m_ReloadPending = false;
        DoReload(m_PendingFactor);
    }
}

void ScrollList::AddCellView(int dataIndex) {
    if (m_Delegate == nullptr) return;
    ScrollListCellView* cell = m_Delegate->GetCellView(*this, dataIndex, dataIndex);
    if (cell == nullptr) {
        if (dataIndex != m_LastMissingRow)
            Log(LogLevel::Error, "ScrollList '" + GetGameObject().GetName() + "': no cell view for row " +
                                     std::to_string(dataIndex) + "; the row stays empty");
        m_LastMissingRow = dataIndex;  // said once, not on every frame it stays in view
        return;
    }
    // One view cannot stand at two rows, so the row it already shows keeps it.
    if (Contains(m_Active, cell)) {
        Log(LogLevel::Error, "ScrollList '" + GetGameObject().GetName() + "': the cell view given for row " +
                                 std::to_string(dataIndex) + " already shows row " +
                                 std::to_string(cell->dataIndex) + "; the row stays empty");
        return;
    }
    // The delegate may hand over a cell that is still in m_Recycled; it must leave there before
    // becoming active. A cell from another list is likewise dropped by that list, so only one list
    // tracks it.
    Erase(m_Recycled, cell);
    if (cell->m_List != nullptr && cell->m_List != this) cell->m_List->ForgetCell(*cell);
    cell->m_List = this;
    RectTransform* content = GetContent();
    GameObject& o = cell->GetGameObject();
    if (o.GetTransform().GetParent() != &content->GetTransform())
        o.GetTransform().SetParent(&content->GetTransform(), false);
    if (!o.ActiveSelf()) o.SetActive(true);
    // Set before PlaceCell, which looks up the row's start and length by dataIndex.
    cell->dataIndex = dataIndex;
    cell->cellIndex = dataIndex;
    cell->active = true;
    m_Active.push_back(cell);
    PlaceCell(*cell);
    Scene& scene = GetScene();
    // A listener may destroy the list's object, so the liveness test uses locals fetched
    // beforehand instead of members.
    const GameObject* self = &GetGameObject();
    cellViewVisibilityChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, *cell);
}

void ScrollList::Recycle(ScrollListCellView& cell) {
    Erase(m_Active, &cell);
    m_Recycled.push_back(&cell);
    // The cell changes lists and loses its row before SetActive and the listeners run, so code
    // they call finds consistent state.
    cell.dataIndex = -1;
    cell.cellIndex = -1;
    cell.active = false;
    cell.GetGameObject().SetActive(false);
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    cellViewVisibilityChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, cell);
}

ScrollListCellView* ScrollList::GetCellView(const Prefab& cellTemplate) {
    for (auto it = m_Recycled.begin(); it != m_Recycled.end(); ++it) {
        ScrollListCellView* cell = *it;
        if (cell->cellIdentifier != cellTemplate.name) continue;
        // The cell now sits in neither list until the delegate returns it and AddCellView makes it
        // active. Erasing invalidates the iterator, so the loop must not go on.
        m_Recycled.erase(it);
        cell->GetGameObject().SetActive(true);
        return cell;
    }
    RectTransform* content = GetContent();
    GameObject* o = GetScene().Instantiate(cellTemplate, &content->GetTransform());
    if (o == nullptr) return nullptr;
    auto* cell = o->GetComponent<ScrollListCellView>();
    if (cell == nullptr) {
        Log(LogLevel::Error, "ScrollList '" + GetGameObject().GetName() + "': cell template '" +
                                 cellTemplate.name + "' has no ScrollListCellView; a plain one is added");
        cell = o->AddComponent<ScrollListCellView>();
    }
    // The reuse search above compares this with the template's name, so an empty identifier would
    // never match.
    if (cell->cellIdentifier.empty()) cell->cellIdentifier = cellTemplate.name;
    RectOf(*o);
    cell->m_List = this;
    ++m_CreatedCount;
    return cell;
}

void ScrollList::ClearRecycled() {
    std::vector<ScrollListCellView*> recycled;
    // Swapped out first, so m_Recycled is already empty when the destruction begins.
    recycled.swap(m_Recycled);
    for (ScrollListCellView* cell : recycled) {
        cell->m_List = nullptr;
        GetScene().Destroy(&cell->GetGameObject());
    }
}

void ScrollList::RefreshActiveCellViews() {
    // RefreshCellView may scroll or reload the list, so a copy is walked and cells no longer
    // active are skipped.
    std::vector<ScrollListCellView*> active = m_Active;
    for (ScrollListCellView* cell : active)
        if (Contains(m_Active, cell) && cell->IsActiveAndEnabled()) cell->RefreshCellView();
}

void ScrollList::OnScrollRectMoved() {
    RefreshActive();
    NotifyScrolled();
}

void ScrollList::NotifyScrolled() {
    float position = GetScrollPosition();
    // m_HasNotified lets the first report through even at position 0, the initial value of
    // m_LastNotified.
    if (m_HasNotified && position == m_LastNotified) return;
    m_HasNotified = true;
    // Stored before the listeners run, so a scroll made by one of them is compared with the
    // current position.
    m_LastNotified = position;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    onScrolled.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, position);
}

void ScrollList::LateUpdate() {
    if (padding != m_LaidOutPadding || spacing != m_LaidOutSpacing || scrollDirection != m_LaidOutDirection) {
        SetUp();
        RefreshLayout();
    }
    float view = ViewLength();
    // A resized viewport can uncover rows without any scrolling. The initial -1 makes the first
    // LateUpdate refresh as well.
    if (view != m_LastViewLength) {
        m_LastViewLength = view;
        RefreshActive();
    }
}

void ScrollList::ForgetCell(ScrollListCellView& cell) {
    Erase(m_Active, &cell);
    Erase(m_Recycled, &cell);
}

void ScrollList::OnDestroy() {
    // Cells that outlive the list must not keep a pointer to it.
    for (ScrollListCellView* cell : m_Active) cell->m_List = nullptr;
    for (ScrollListCellView* cell : m_Recycled) cell->m_List = nullptr;
    m_Active.clear();
    m_Recycled.clear();
    // The listener captures this, so it must not stay registered once the list is gone.
    if (m_ScrollRect != nullptr) m_ScrollRect->onValueChanged.RemoveListener(m_ListenerId);
}

}  // namespace engine
