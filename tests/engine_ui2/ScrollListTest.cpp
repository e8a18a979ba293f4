// The virtualised list: 1000 rows of mixed heights with only the visible ones built,
// cells recycled by template while it scrolls, jumps, reloads and refreshes, clipping,
// and presses on the buttons inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiAutomation.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

namespace {

class RowCell : public ScrollListCellView {
public:
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

// Rows 80, 120 and 160 tall in turn; short rows use one template, tall ones another.
struct Rows : IScrollListDelegate {
    std::vector<float> heights;
    Prefab shortRow{"Row", {}};
    Prefab tallRow{"TallRow", {}};
    int builds = 0;
    std::vector<int> clicked;

    explicit Rows(int count) {
        SetCount(count);
        auto build = [this](GameObject& o) {
            ++builds;
            o.AddComponent<RectTransform>();
            o.AddComponent<Image>();
            o.AddComponent<Button>();
            o.AddComponent<RowCell>();
        };
        shortRow.build = build;
        tallRow.build = build;
    }
    void SetCount(int count) {
        heights.clear();
        for (int i = 0; i < count; ++i) heights.push_back(80.0f + 40.0f * static_cast<float>(i % 3));
    }
    int GetNumberOfCells(ScrollList&) override { return static_cast<int>(heights.size()); }
    float GetCellViewSize(ScrollList&, int i) override { return heights[static_cast<size_t>(i)]; }
    ScrollListCellView* GetCellView(ScrollList& list, int i, int) override {
        ScrollListCellView* cell =
            list.GetCellView(heights[static_cast<size_t>(i)] > 100.0f ? tallRow : shortRow);
        // Bound afresh on every use, as a reused cell must be.
        cell->GetGameObject().SetName("Row" + std::to_string(i));
        auto* button = cell->GetGameObject().GetComponent<Button>();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, i] { clicked.push_back(i); });
        return cell;
    }
};

// A 400 x 600 list at (100, 100): its own rectangle is the viewport, clipped and
// catching drags over empty space.
struct ListScene {
    HeadlessHost host{Config()};
    EventSystem events{host.GetScene()};
    Rows rows;
    const Rows* data = &rows;  // the delegate in use, for the checks
    ScrollList* list;
    std::vector<float> scrolled;

    static HeadlessConfig Config() {
        HeadlessConfig c;
        c.screenWidth = 1000;
        c.screenHeight = 1000;
        return c;
    }
    explicit ListScene(int count = 1000) : rows(count) {
        Scene& scene = host.GetScene();
        scene.SetService<EventSystem>(&events);
        GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
        GameObject* o = uitest::MakeImage(scene, canvas, "List", 100, 100, 400, 600);
        o->AddComponent<RectMask2D>();
        list = o->AddComponent<ScrollList>();
        list->SetDelegate(&rows);
        list->onScrolled.AddListener([this](float p) { scrolled.push_back(p); });
        list->ReloadData();
        host.RunFrame();
    }
    std::vector<int> ActiveRows() const {
        std::vector<int> out;
        for (ScrollListCellView* c : list->GetActiveCellViews()) out.push_back(c->dataIndex);
        return out;
    }
    // The screen rectangle of the cell showing row i (empty when it has none).
    Rect RowRect(int i) const {
        ScrollListCellView* c = list->GetCellViewAtDataIndex(i);
        return c ? RectTransform::GetScreenRectOf(c->GetGameObject()) : Rect{};
    }
    // Every active cell shows its row where the row belongs, and nothing else is active.
    void ExpectCellsInPlace() const {
        float scroll = list->GetScrollPosition();
        size_t live = 0;
        for (ScrollListCellView* c : list->GetActiveCellViews()) {
            Rect r = RectTransform::GetScreenRectOf(c->GetGameObject());
            EXPECT_NEAR(r.YMax(), 700.0f + scroll - list->GetScrollPositionForDataIndex(c->dataIndex), 1e-2f)
                << "row " << c->dataIndex;
            EXPECT_EQ(r.height, data->heights.at(static_cast<size_t>(c->dataIndex)));
            EXPECT_EQ(c->GetGameObject().GetName(), "Row" + std::to_string(c->dataIndex));
            // Only rows meeting the viewport have cells.
            EXPECT_GT(r.YMax(), 100.0f);
            EXPECT_LT(r.y, 700.0f);
            EXPECT_TRUE(c->GetGameObject().ActiveSelf());
        }
        for (auto& o : list->GetScene().GetObjects())
            if (o->GetComponent<RowCell>() && o->ActiveSelf()) ++live;
        EXPECT_EQ(live, list->GetActiveCellViews().size());
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        events.PointerDown(from);
        for (int k = 1; k <= steps; ++k) {
            events.PointerMove(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
            host.RunFrame();
        }
        events.PointerUp(to);
    }
};

// At most this many rows of at least 80 can meet a 600-tall viewport at once.
constexpr size_t kMaxVisible = 600 / 80 + 2;

}  // namespace

TEST(ScrollList, OnlyRowsInTheViewportHaveCells) {
    ListScene s;
    // Rows start at 0, 80, 200, 360, 440, 560, 720...: six meet the top 600.
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.rows.builds, 6);
    EXPECT_EQ(s.list->GetCreatedCellCount(), 6);
    EXPECT_EQ(s.RowRect(0).YMax(), 700.0f);
    EXPECT_EQ(s.RowRect(2).YMax(), 500.0f);
    EXPECT_EQ(s.RowRect(0).width, 400.0f);
    s.ExpectCellsInPlace();
    EXPECT_FLOAT_EQ(s.list->GetContentLength(), 333 * 360.0f + 80.0f);
    EXPECT_FLOAT_EQ(s.list->GetScrollSize(), s.list->GetContentLength() - 600.0f);

    // A look-ahead builds the next rows before they show.
    s.list->lookAheadAfter = 200;
    s.list->ReloadData();
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(ScrollList, DraggingScrollsAndRecyclesCells) {
    ListScene s;
    s.scrolled.clear();
    // Up 300 in 10 moves: the drag starts past the threshold, at the first 30 px step.
    s.Drag({300, 300}, {300, 600}, 10);
    float released = s.list->GetScrollPosition();
    EXPECT_FLOAT_EQ(released, 270.0f);
    EXPECT_FALSE(s.scrolled.empty());
    EXPECT_FLOAT_EQ(s.scrolled.back(), 270.0f);
    s.ExpectCellsInPlace();
    EXPECT_EQ(s.ActiveRows().front(), 2);  // rows 0 and 1 (ending at 200) went out at the top

    // The fling coasts on; cells keep following.
    for (int i = 0; i < 30; ++i) s.host.RunFrame();
    EXPECT_GT(s.list->GetScrollPosition(), released);
    s.ExpectCellsInPlace();

    // A long way down and back: cells are reused, not made anew.
    for (int i = 0; i < 40; ++i) {
        s.Drag({300, 150}, {300, 650}, 4);
        ASSERT_LE(s.list->GetActiveCellViews().size(), kMaxVisible);
    }
    for (int i = 0; i < 300; ++i) s.host.RunFrame();
    EXPECT_GT(s.list->GetScrollPosition(), 10000.0f);
    s.ExpectCellsInPlace();
    for (float p = s.list->GetScrollPosition(); p > 0; p -= 250) {
        s.list->SetScrollPosition(p);
        ASSERT_LE(s.list->GetActiveCellViews().size(), kMaxVisible);
    }
    s.ExpectCellsInPlace();
    EXPECT_LE(s.list->GetCreatedCellCount(), static_cast<int>(2 * kMaxVisible));
    EXPECT_EQ(s.rows.builds, s.list->GetCreatedCellCount());
    EXPECT_EQ(s.list->GetActiveCellViews().size() + s.list->GetRecycledCellCount(),
              static_cast<size_t>(s.list->GetCreatedCellCount()));
}

TEST(ScrollList, JumpToDataIndexPutsTheRowAtTheTop) {
    ListScene s;
    s.list->JumpToDataIndex(500);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), s.list->GetScrollPositionForDataIndex(500));
    EXPECT_FLOAT_EQ(s.RowRect(500).YMax(), 700.0f);
    EXPECT_EQ(s.ActiveRows().front(), 500);
    s.ExpectCellsInPlace();
    EXPECT_EQ(s.scrolled.back(), s.list->GetScrollPosition());

    // Centred in the view: the row's middle at the view's middle.
    s.list->JumpToDataIndex(501, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(s.RowRect(501).Center().y, 400.0f);

    // Past the end it stops with the last row at the bottom.
    s.list->JumpToDataIndex(999);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), s.list->GetScrollSize());
    EXPECT_FLOAT_EQ(s.RowRect(999).y, 100.0f);

    // With padding above the rows, row 0 shows the padding; row 1 goes to the very top.
    s.list->padding.top = 50;
    s.list->spacing = 10;
    s.list->RefreshLayout();
    s.list->JumpToDataIndex(0);
    EXPECT_EQ(s.list->GetScrollPosition(), 0.0f);
    EXPECT_FLOAT_EQ(s.RowRect(0).YMax(), 650.0f);
    s.list->JumpToDataIndex(1);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), 50.0f + 80.0f + 10.0f);
    EXPECT_FLOAT_EQ(s.RowRect(1).YMax(), 700.0f);
}

TEST(ScrollList, PaddingAndSpacingChangesAreTakenUpInLateUpdate) {
    ListScene s;
    s.list->SetScrollPosition(300);
    s.list->padding.top = 640;  // room for a header above the rows
    s.list->spacing = 20;
    s.host.RunFrame();
    EXPECT_EQ(s.list->GetScrollPosition(), 300.0f);  // kept
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(s.RowRect(0).YMax(), 700.0f + 300.0f - 640.0f);
    EXPECT_FLOAT_EQ(s.RowRect(1).YMax(), 700.0f + 300.0f - 640.0f - 80.0f - 20.0f);
    EXPECT_FLOAT_EQ(s.list->GetContentLength(), 640.0f + 333 * 360.0f + 80.0f + 999 * 20.0f);
    s.ExpectCellsInPlace();
}

TEST(ScrollList, ReloadDataFollowsTheNewRowCount) {
    ListScene s;
    s.list->JumpToDataIndex(300);
    int made = s.list->GetCreatedCellCount();

    s.rows.SetCount(5);  // 80+120+160+80+120 = 560: shorter than the view
    s.list->ReloadData(0.5f);
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.list->GetScrollSize(), 0.0f);
    EXPECT_EQ(s.list->GetScrollPosition(), 0.0f);
    EXPECT_EQ(s.list->GetCreatedCellCount(), made);  // the old cells serve again
    s.ExpectCellsInPlace();

    s.rows.SetCount(0);
    s.list->ReloadData();
    EXPECT_TRUE(s.ActiveRows().empty());
    EXPECT_EQ(s.list->GetContentLength(), 0.0f);

    s.rows.SetCount(2000);
    s.list->ReloadData(1.0f);  // at the end
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), s.list->GetScrollSize());
    EXPECT_EQ(s.ActiveRows().back(), 1999);
    EXPECT_FLOAT_EQ(s.RowRect(1999).y, 100.0f);
    s.ExpectCellsInPlace();

    // A list without a delegate is simply empty.
    s.list->SetDelegate(nullptr);
    s.list->ReloadData();
    EXPECT_TRUE(s.ActiveRows().empty());
}

TEST(ScrollList, RefreshActiveCellViewsRedrawsEachVisibleCellOnce) {
    ListScene s;
    s.list->JumpToDataIndex(40);  // some cells are now recycled
    ASSERT_GT(s.list->GetRecycledCellCount(), 0u);
    s.list->RefreshActiveCellViews();
    int refreshed = 0;
    for (auto& o : s.host.GetScene().GetObjects())
        if (auto* c = o->GetComponent<RowCell>()) {
            EXPECT_EQ(c->refreshes, c->active ? 1 : 0) << o->GetName();
            refreshed += c->refreshes;
        }
    EXPECT_EQ(refreshed, static_cast<int>(s.list->GetActiveCellViews().size()));
}

TEST(ScrollList, VisibilityCallbacksFollowCellsInAndOut) {
    ListScene s;
    std::vector<std::string> log;
    s.list->cellViewVisibilityChanged.AddListener([&](ScrollListCellView& c) {
        log.push_back((c.active ? "+" : "-") + std::to_string(c.active ? c.dataIndex : -1));
    });
    s.list->SetScrollPosition(150);  // row 0 (0-80) leaves, row 6 (720-800) comes
    EXPECT_EQ(log, (std::vector<std::string>{"--1", "+6"}));
}

TEST(ScrollList, DragOnAButtonInsideScrollsWithoutClicking) {
    ListScene s;
    // A tap clicks the row under it.
    s.events.PointerDown({300, 450});
    s.events.PointerUp({300, 450});
    EXPECT_EQ(s.rows.clicked, std::vector<int>{2});  // row 2 spans 380..540 on screen

    // A press on the same button that travels scrolls the list instead.
    s.Drag({300, 450}, {300, 650}, 5);
    EXPECT_EQ(s.rows.clicked.size(), 1u);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), 160.0f);
    auto* button = s.list->GetCellViewAtDataIndex(2)->GetGameObject().GetComponent<Button>();
    EXPECT_FALSE(button->IsPressed());
}

TEST(ScrollList, RowsScrolledOutOfTheViewportCannotBeClicked) {
    ListScene s;
    s.list->lookAheadBefore = 300;  // keeps rows above the view built, but hidden
    s.list->SetScrollPosition(130);
    ASSERT_NE(s.list->GetCellViewAtDataIndex(0), nullptr);
    EXPECT_GT(s.RowRect(0).y, 700.0f);  // wholly above the viewport

    UiAutomation::ClickResult r = UiAutomation::ClickByName(s.host.GetScene(), "Row0");
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("clipped out of view by 'List'"), std::string::npos) << r.message;
    EXPECT_TRUE(s.rows.clicked.empty());
    Rect row0 = s.RowRect(0);
    s.events.PointerDown(row0.Center());
    s.events.PointerUp(row0.Center());
    EXPECT_TRUE(s.rows.clicked.empty());

    // Row 1 (80..200) is cut by the top edge: its visible part clicks, the rest does not.
    Rect row1 = s.RowRect(1);
    ASSERT_GT(row1.YMax(), 700.0f);
    s.events.PointerDown({300, 710});
    s.events.PointerUp({300, 710});
    EXPECT_TRUE(s.rows.clicked.empty());
    s.events.PointerDown({300, 690});
    s.events.PointerUp({300, 690});
    EXPECT_EQ(s.rows.clicked, std::vector<int>{1});

    // A clip whose insets meet leaves nothing clickable; its clip rect says so.
    auto* mask = s.list->GetGameObject().GetComponent<RectMask2D>();
    mask->padding.top = 600;
    Rect clip;
    ASSERT_TRUE(s.list->GetCellViewAtDataIndex(3)->GetGameObject().GetComponent<Image>()->GetClipRect(clip));
    EXPECT_TRUE(clip.IsEmpty());
    s.events.PointerDown({300, 400});
    s.events.PointerUp({300, 400});
    EXPECT_EQ(s.rows.clicked.size(), 1u);
}

namespace {

struct Tabs : IScrollListDelegate {
    Prefab tab{"Tab", [](GameObject& o) {
                   o.AddComponent<RectTransform>();
                   o.AddComponent<Image>();
                   o.AddComponent<ScrollListCellView>();
               }};
    int GetNumberOfCells(ScrollList&) override { return 5; }
    float GetCellViewSize(ScrollList&, int) override { return 197; }
    ScrollListCellView* GetCellView(ScrollList& list, int, int) override { return list.GetCellView(tab); }
};

}  // namespace

TEST(ScrollList, HorizontalListsRunLeftToRight) {
    ListScene s(0);
    Tabs tabs;
    s.list->scrollDirection = ScrollList::ScrollDirection::Horizontal;
    s.list->SetDelegate(&tabs);
    s.list->ReloadData();
    // Tabs start at 0, 197, 394, 591, 788: three meet the 400-wide view.
    ASSERT_EQ(s.list->GetActiveCellViews().size(), 3u);
    EXPECT_FLOAT_EQ(s.list->GetScrollSize(), 5 * 197.0f - 400.0f);
    auto left = [&](int i) {
        return RectTransform::GetScreenRectOf(s.list->GetCellViewAtDataIndex(i)->GetGameObject()).x;
    };
    EXPECT_FLOAT_EQ(left(1), 100.0f + 197.0f);
    EXPECT_EQ(RectTransform::GetScreenRectOf(s.list->GetCellViewAtDataIndex(1)->GetGameObject()).height,
              600.0f);

    // Dragging left moves toward the end; the drag starts at the first 40 px step.
    s.Drag({450, 400}, {250, 400}, 5);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), 160.0f);
    EXPECT_EQ(s.list->GetActiveCellViews().front()->dataIndex, 0);
    EXPECT_EQ(s.list->GetActiveCellViews().back()->dataIndex, 2);
    EXPECT_FLOAT_EQ(left(2), 100.0f + 394.0f - 160.0f);
    s.list->JumpToDataIndex(3);
    EXPECT_FLOAT_EQ(s.list->GetScrollPosition(), s.list->GetScrollSize());
    EXPECT_EQ(s.list->GetActiveCellViews().back()->dataIndex, 4);
}

namespace {

// A delegate that gets things wrong in the ways a screen can.
struct Unruly : Rows {
    int nullRow = -1;      // gives no cell for this row
    int reloadAtRow = -1;  // reloads the list (with 3 rows) from inside GetCellView
    Prefab bare{"Bare", [](GameObject& o) { o.AddComponent<RectTransform>(); }};
    bool useBare = false;
    Unruly() : Rows(50) {}
    ScrollListCellView* GetCellView(ScrollList& list, int i, int cellIndex) override {
        if (i == nullRow) return nullptr;
        if (i == reloadAtRow) {
            reloadAtRow = -1;
            SetCount(3);
            list.ReloadData();
            return nullptr;  // its data for row i is gone
        }
        if (useBare) return list.GetCellView(bare);
        return Rows::GetCellView(list, i, cellIndex);
    }
};

}  // namespace

TEST(ScrollList, SurvivesADelegateThatMisbehaves) {
    ListScene s(0);
    Unruly unruly;
    s.list->SetDelegate(&unruly);
    s.data = &unruly;

    // No cell for a row: that row stays empty, the others show.
    unruly.nullRow = 2;
    s.list->ReloadData();
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 3, 4, 5}));

    // A reload from inside the delegate waits for the pass in progress, then runs.
    unruly.nullRow = -1;
    unruly.reloadAtRow = 4;
    s.list->ReloadData();
    EXPECT_EQ(s.list->GetNumberOfCells(), 3);
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2}));
    s.ExpectCellsInPlace();

    // A cell destroyed behind the list's back is forgotten, and its row is rebuilt.
    GameObject* doomed = &s.list->GetCellViewAtDataIndex(1)->GetGameObject();
    s.host.GetScene().DestroyImmediate(doomed);
    EXPECT_EQ(s.list->GetCellViewAtDataIndex(1), nullptr);
    s.list->RefreshLayout();
    EXPECT_EQ(s.ActiveRows(), (std::vector<int>{0, 1, 2}));

    // A template without a cell view still gives a usable cell.
    unruly.useBare = true;
    unruly.SetCount(50);
    s.list->ReloadData(0.5f);
    ASSERT_FALSE(s.list->GetActiveCellViews().empty());
    EXPECT_EQ(s.list->GetActiveCellViews()[0]->cellIdentifier, "Bare");

    // Destroying the list lets its cells go; a cell kept elsewhere no longer points at it.
    ScrollListCellView* keep = s.list->GetActiveCellViews()[0];
    keep->GetGameObject().GetTransform().SetParent(nullptr);
    s.host.GetScene().DestroyImmediate(&s.list->GetGameObject());
    EXPECT_EQ(keep->GetList(), nullptr);
}
