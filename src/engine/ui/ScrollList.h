// A virtualised list on top of a ScrollRect: of many rows only those that intersect the
// viewport (plus lookAheadBefore/After) have a cell view; cells leaving the view are
// recycled and reused for rows coming into it, by template.
//
// A delegate (IScrollListDelegate) gives the row count, each row's length along the
// list and a bound cell view for a row, usually list.GetCellView(template) followed by
// the screen's own binding. ReloadData asks again for everything; nothing is shown
// before the first ReloadData.
//
// The list places its rows itself, one after another from the content's top (or left)
// edge, after padding.top (left) and with spacing between them, each stretched across
// the content less the side padding; it sizes the content to the rows and anchors it to
// the viewport's top (left) edge. No layout group is needed on the content (one there
// would fight the list). Changes to padding or spacing are picked up in LateUpdate, or
// at once with RefreshLayout, keeping the scroll position.
//
// Units are the content's units: canvas units, which are screen pixels when the canvas
// scale factor is 1. The scroll position is 0 at the top (left) end and grows toward
// the end, up to GetScrollSize(); for a vertical list it equals the content's anchored
// y. It can go past either end for a moment while an elastic drag pulls there.
//
// Recycled cells stay under the content, inactive. The list uses the ScrollRect on its
// object (adding one when there is none) and its content (creating a "Content" child of
// the viewport when none is set); it sets the ScrollRect's axes to its direction.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class IScrollListDelegate;
class RectTransform;
class ScrollListCellView;
class ScrollRect;

class ScrollList : public Component {
public:
    enum class ScrollDirection { Vertical, Horizontal };
    enum class CellViewPosition { Before, After };  // a row's leading or trailing edge

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    RectOffset padding;
    float spacing = 0.0f;
    // Extra length before and after the viewport in which rows also get cells, so they
    // are ready before they scroll into view.
    float lookAheadBefore = 0.0f;
    float lookAheadAfter = 0.0f;
    // The scroll position after every change of it (drag, inertia, jump, reload).
    UiEvent<float> onScrolled;
    // A cell started showing a row (active) or was recycled (not active).
    UiEvent<ScrollListCellView&> cellViewVisibilityChanged;

    void SetDelegate(IScrollListDelegate* listDelegate) { m_Delegate = listDelegate; }
    IScrollListDelegate* GetDelegate() const { return m_Delegate; }
    ScrollRect* GetScrollRect();
    RectTransform* GetContent();
    bool IsVertical() const { return scrollDirection == ScrollDirection::Vertical; }

    // Recycles every cell, asks the delegate for the rows again and scrolls to that share
    // of the scroll size (0 the start, 1 the end).
    void ReloadData(float scrollPositionFactor = 0.0f);
    // Calls RefreshCellView on every cell now showing a row.
    void RefreshActiveCellViews();
    // Re-places the rows after padding or spacing changed, keeping the scroll position.
    void RefreshLayout();

    // A cell of that template for the delegate to bind: a recycled one whose
    // cellIdentifier is the template's name, else a new instance (which must carry a
    // ScrollListCellView; one is added, with an error logged, when it does not).
    ScrollListCellView* GetCellView(const Prefab& cellTemplate);

    float GetScrollPosition();
    // Scrolls there at once (clamped to 0 .. GetScrollSize()), stopping any motion.
    void SetScrollPosition(float position);
    // The largest scroll position: content length less viewport length, at least 0.
    float GetScrollSize();
    // The viewport's length along the list.
    float GetScrollRectSize();
    float GetContentLength() const { return m_ContentLength; }

    // Scrolls at once so that the point cellOffset (0 leading edge .. 1 trailing edge)
    // of the row lands scrollerOffset (0 leading edge .. 1 trailing edge) into the
    // viewport. Putting the first row's leading edge at the viewport's leading edge
    // scrolls to the very start, so the padding before it shows.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f);
    // The scroll position of a row's leading or trailing edge (padding counted).
    float GetScrollPositionForDataIndex(int dataIndex,
                                        CellViewPosition position = CellViewPosition::Before) const;
    // The row at that position along the content, or -1 where there is none.
    int GetDataIndexAtPosition(float position) const;

    int GetNumberOfCells() const { return static_cast<int>(m_Sizes.size()); }
    // The cell showing that row, or null when it has none now.
    ScrollListCellView* GetCellViewAtDataIndex(int dataIndex) const;
    // The cells showing rows, in row order.
    const std::vector<ScrollListCellView*>& GetActiveCellViews() const { return m_Active; }
    size_t GetRecycledCellCount() const { return m_Recycled.size(); }
    // Cells this list has instantiated so far.
    int GetCreatedCellCount() const { return m_CreatedCount; }
    // Destroys the recycled cells (memory back after a big list is gone).
    void ClearRecycled();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class ScrollListCellView;
    void ForgetCell(ScrollListCellView& cell);
    bool SetUp();
    float ViewLength();
    void ApplyLayout();
    void PlaceCell(ScrollListCellView& cell);
    void RefreshActive();
    void AddCellView(int dataIndex);
    void Recycle(ScrollListCellView& cell);
    void OnScrollRectMoved();
    void NotifyScrolled();
    void DoReload(float factor);

    IScrollListDelegate* m_Delegate = nullptr;
    ScrollRect* m_ScrollRect = nullptr;
    unsigned m_ListenerId = 0;
    std::vector<float> m_Sizes;
    std::vector<float> m_Starts;  // each row's leading edge, padding counted
    float m_ContentLength = 0.0f;
    std::vector<ScrollListCellView*> m_Active;
    std::vector<ScrollListCellView*> m_Recycled;
    int m_CreatedCount = 0;
    // What the current layout was made with, to notice changes.
    RectOffset m_LaidOutPadding;
    float m_LaidOutSpacing = 0.0f;
    ScrollDirection m_LaidOutDirection = ScrollDirection::Vertical;
    float m_LastViewLength = -1.0f;
    float m_LastNotified = 0.0f;
    bool m_HasNotified = false;
    bool m_Refreshing = false;
    bool m_RefreshAgain = false;
    bool m_ReloadPending = false;
    int m_LastMissingRow = -1;
    float m_PendingFactor = 0.0f;
};

}  // namespace engine
