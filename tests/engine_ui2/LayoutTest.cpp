// Layout groups and size fitters: where children land for padding, spacing, alignment
// and size control, grids, nested groups, and when the pass runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

namespace {

// Gives each test its own 1000 x 1000 screen, a canvas at one pixel per unit and an empty 400 x
// 300 group at its origin, so expected corners can be written as plain canvas units. A test adds a
// layout component to the parent, adds children, calls LayoutRebuilder::Rebuild by hand, and then
// reads the results through Corner and Size.
struct LayoutScene {
    Scene scene;
    GameObject* canvas;
    GameObject* parent;  // 400 x 300 at the canvas origin
    std::vector<GameObject*> children;
    LayoutScene() {
        scene.GetScreen().SetSize(1000, 1000);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
        parent = uitest::MakeRect(scene, canvas, "Group", 0, 0, 400, 300);
    }
    // Children start at (0, 0), so any other position comes from the layout. The creation order is
    // the index that Corner, Size and the expected lists use.
    GameObject* Child(float w, float h) {
        children.push_back(
            uitest::MakeRect(scene, parent, "C" + std::to_string(children.size()), 0, 0, w, h));
        return children.back();
    }
    // Bottom-left corner of child i in canvas units.
    Vector2 Corner(size_t i) const {
        return children[i]->GetComponent<RectTransform>()->GetCanvasRect().Min();
    }
    Vector2 Size(size_t i) const {
        return children[i]->GetComponent<RectTransform>()->GetCanvasRect().Size();
    }
};

// The count is asserted first because the loop indexes both lists. That assertion leaves only this
// helper, so the calling test carries on after a mismatch.
void ExpectCorners(const LayoutScene& s, const std::vector<Vector2>& expected, const std::string& label) {
    ASSERT_EQ(s.children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(s.Corner(i).x, expected[i].x, 1e-3f) << label << " child " << i;
        EXPECT_NEAR(s.Corner(i).y, expected[i].y, 1e-3f) << label << " child " << i;
    }
}

}  // namespace

TEST(LayoutGroup, RowsAndColumnsPlaceFixedSizeChildren) {
    struct Case {
        std::string label;
        bool vertical;
        // The order is left, right, top, bottom: {10, 0, 5, 0} moves a row 10 in from the left and
        // 5 down from the top.
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        bool reverse;
        std::vector<Vector2> corners;  // children 50x40, 80x60, 30x20 in a 400 x 300 group
    };
    // Corners are bottom-left with y going up, so an upper-aligned child sits at 300 minus its
    // height. In the lower right case the row is 50 + 80 + 30 plus two gaps of 5, or 170 wide, and
    // starts at 400 - 20 - 170 = 210. Reversing puts the 30-wide last child at 0, the next at 30
    // and the first at 110.
    const Case cases[] = {
        {"row, upper left", false, {}, 0, TextAnchor::UpperLeft, false, {{0, 260}, {50, 240}, {130, 280}}},
        {"row, padding and spacing",
         false,
         {10, 0, 5, 0},
         10,
         TextAnchor::UpperLeft,
         false,
         {{10, 255}, {70, 235}, {160, 275}}},
        {"row, middle centre",
         false,
         {},
         0,
         TextAnchor::MiddleCenter,
         false,
         {{120, 130}, {170, 120}, {250, 140}}},
        {"row, lower right with padding",
         false,
         {0, 20, 0, 10},
         5,
         TextAnchor::LowerRight,
         false,
         {{210, 10}, {265, 10}, {350, 10}}},
        {"row, reversed", false, {}, 0, TextAnchor::UpperLeft, true, {{110, 260}, {30, 240}, {0, 280}}},
        {"column, top padding and spacing",
         true,
         {0, 0, 20, 0},
         10,
         TextAnchor::UpperLeft,
         false,
         {{0, 240}, {0, 170}, {0, 140}}},
        {"column, lower centre",
         true,
         {},
         0,
         TextAnchor::LowerCenter,
         false,
         {{175, 80}, {160, 20}, {185, 0}}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one group's settings and children from affecting the
        // next.
        LayoutScene s;
        HorizontalOrVerticalLayoutGroup* g;
        if (c.vertical)
            g = s.parent->AddComponent<VerticalLayoutGroup>();
        else
            g = s.parent->AddComponent<HorizontalLayoutGroup>();
        // With size control and forced expansion both off, the children keep their own sizes and
        // only their positions depend on the case.
        g->childControlWidth = g->childControlHeight = false;
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.alignment;
        g->reverseArrangement = c.reverse;
        s.Child(50, 40);
        s.Child(80, 60);
        s.Child(30, 20);
        LayoutRebuilder::Rebuild(*s.parent->GetComponent<RectTransform>());
        ExpectCorners(s, c.corners, c.label);
        EXPECT_EQ(s.Size(1), Vector2(80, 60)) << c.label;  // sizes untouched
    }
}

TEST(LayoutGroup, ControlledSizesGrowToPreferredThenShareTheRestByFlexibility) {
    LayoutScene s;
    auto* g = s.parent->AddComponent<HorizontalLayoutGroup>();
    // Height expansion is off so that the two children can differ in height: only the one with a
    // flexible height fills the group. Width expansion stays at its default, which the first check
    // below relies on.
    g->childForceExpandHeight = false;
    auto* a = s.Child(10, 10)->AddComponent<LayoutElement>();
    a->minWidth = 50;
    a->preferredWidth = 100;
    a->preferredHeight = 80;
    auto* b = s.Child(10, 10)->AddComponent<LayoutElement>();
    b->preferredWidth = 100;
    b->flexibleWidth = 1;
    b->flexibleHeight = 1;
    // This child must keep its 33 x 33 size and add nothing to the group's minimum and preferred
    // widths.
    GameObject* ignored = s.Child(33, 33);
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform& rect = *s.parent->GetComponent<RectTransform>();

    // Room to spare: both reach 100, and the forced expansion shares the other 200.
    LayoutRebuilder::Rebuild(rect);
    // The preferred widths use 200 of the 400. Forced expansion gives the first child a share
    // although it sets no flexible width, so each gains 100.
    EXPECT_EQ(s.Size(0), Vector2(200, 80));   // height: its preferred, not stretched
    EXPECT_EQ(s.Size(1), Vector2(200, 300));  // flexible height: the full height
    EXPECT_NEAR(s.Corner(1).x, 200, 1e-3f);
    EXPECT_EQ(s.Size(2), Vector2(33, 33));
    // Axis 0 is horizontal. The second child sets no minimum width and counts as 0, leaving 50 +
    // 0.
    EXPECT_EQ(g->GetMinSize(0), 50.0f);
    EXPECT_EQ(g->GetPreferredSize(0), 200.0f);

    // Too narrow for the preferred sizes: each goes the same share from its minimum.
    rect.sizeDelta.x = 120;
    LayoutRebuilder::Rebuild(rect);
    // The width left above the total minimum, over the distance from minimum to preferred: 70 /
    // 150, about 0.467. The first child gets about 73.3 and the second about 46.7, which together
    // fill the 120.
    float t = (120.0f - 50.0f) / (200.0f - 50.0f);
    EXPECT_NEAR(s.Size(0).x, 50 + 50 * t, 1e-3f);
    EXPECT_NEAR(s.Size(1).x, 100 * t, 1e-3f);
    EXPECT_NEAR(s.Size(0).x + s.Size(1).x, 120, 1e-3f);
}

TEST(GridLayoutGroup, FillsRowsOfThree) {
    LayoutScene s;
    auto* grid = s.parent->AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding = {20, 0, 10, 0};
    // Seven children leave the third row with a single cell. Their 1 x 1 size shows that the grid
    // imposes its cell size.
    for (int i = 0; i < 7; ++i) s.Child(1, 1);
    RectTransform& rect = *s.parent->GetComponent<RectTransform>();
    LayoutRebuilder::Rebuild(rect);
    std::vector<Vector2> expected;
    // The step is cell plus spacing, 110 across and 55 down. Child 4 is in column 1 of row 1, at x
    // = 20 + 110 = 130 and y = 300 - 10 - 55 - 50 = 185.
    for (int i = 0; i < 7; ++i)
        expected.push_back({20.0f + 110.0f * static_cast<float>(i % 3),
                            300.0f - 10.0f - 55.0f * static_cast<float>(i / 3) - 50.0f});
    ExpectCorners(s, expected, "fixed columns");
    EXPECT_EQ(s.Size(6), Vector2(100, 50));
    // Axis 1 is vertical. Three rows have only two gaps between them, so one spacing of 5 comes
    // off: 170.
    EXPECT_EQ(grid->GetPreferredSize(1), 10 + 3 * 55 - 5);

    // Flexible: as many columns as the width holds (400 wide: three of 110).
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    grid->padding = {};
    LayoutRebuilder::Rebuild(rect);
    // Child 3 back at x = 0 shows that it wrapped to a second row, as a fourth column would need
    // 430 units.
    EXPECT_NEAR(s.Corner(3).x, 0, 1e-3f);
    EXPECT_NEAR(s.Corner(2).x, 220, 1e-3f);

    // From the upper right corner the first cell is at the right end of the first row.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::Rebuild(rect);
    // The block of three columns is 320 wide and stays at the left of the group, so its right-hand
    // cell starts at 220, not at 300.
    EXPECT_NEAR(s.Corner(0).x, 220, 1e-3f);
    EXPECT_NEAR(s.Corner(2).x, 0, 1e-3f);
    EXPECT_NEAR(s.Corner(0).y, 250, 1e-3f);
}

TEST(LayoutGroup, NestedGroupsAndFittersSizeFromTheInsideOut) {
    LayoutScene s;
    auto* column = s.parent->AddComponent<VerticalLayoutGroup>();
    // Without this, spare height could be shared among the rows, and they would no longer be
    // exactly as tall as their content.
    column->childForceExpandHeight = false;
    column->spacing = 10;
    auto* fitter = s.parent->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {40.0f, 60.0f}) {
        GameObject* row = uitest::MakeRect(s.scene, s.parent, "Row", 0, 0, 10, 10);
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        // Items keep their own size, so each row's preferred height comes from the item's
        // rectangle plus the top padding.
        g->childControlWidth = g->childControlHeight = false;
        g->padding.top = 5;
        uitest::MakeRect(s.scene, row, "Item", 0, 0, 70, h);
        // Rows are recorded by hand so that Size and Corner refer to the rows, not to the items
        // inside them.
        s.children.push_back(row);
    }
    // One call on the outermost group has to settle the inner rows first, since the column's
    // fitted height depends on theirs.
    LayoutRebuilder::Rebuild(*s.parent->GetComponent<RectTransform>());
    // Rows as tall as their items plus padding, the column as tall as both plus spacing.
    EXPECT_EQ(s.Size(0), Vector2(400, 45));
    EXPECT_EQ(s.Size(1), Vector2(400, 65));
    EXPECT_EQ(s.parent->GetComponent<RectTransform>()->GetRect().height, 45 + 10 + 65);
    // The group's pivot is its bottom-left corner, so shrinking from 300 to 120 keeps the bottom
    // at 0, where the last row ends.
    EXPECT_NEAR(s.Corner(1).y, 0, 1e-3f);
}

namespace {
// Returns one size for any text, so a width of 123 can only come from the registered service and
// not from the estimate of 200.
struct FixedMeasurer : ITextMeasurer {
    Vector2 Measure(const Text&) override { return {123, 45}; }
};
}  // namespace

TEST(ContentSizeFitter, SizesATextToItsContent) {
    LayoutScene s;
    GameObject* label = uitest::MakeRect(s.scene, s.parent, "Name", 0, 0, 10, 10);
    auto* text = label->AddComponent<Text>();
    text->text = "Lovely Day";
    text->fontSize = 40;
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& rect = *label->GetComponent<RectTransform>();
    LayoutRebuilder::Rebuild(rect);
    // Ten characters, counting the space, at 20 each.
    EXPECT_EQ(rect.GetRect().width, 200);  // the estimate: half the font size per character
    EXPECT_EQ(rect.GetRect().height, 10);  // not fitted

    FixedMeasurer measurer;
    s.scene.SetService<ITextMeasurer>(&measurer);
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::Rebuild(rect);
    EXPECT_EQ(rect.GetRect().Size(), Vector2(123, 45));

    // Stretched anchors: the size delta makes up the difference from the parent's span.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    LayoutRebuilder::Rebuild(rect);
    EXPECT_EQ(rect.GetRect().width, 123);
    // With anchors at both ends of the 400-wide parent, the width is 400 plus the size delta, so
    // the fitter has to store -277.
    EXPECT_EQ(rect.sizeDelta.x, 123 - 400);
}

TEST(LayoutRebuilder, DirtyLayoutsRunOncePerFrameInLateUpdate) {
    HeadlessConfig config;
    config.screenWidth = 1000;
    config.screenHeight = 1000;
    HeadlessHost host(config);
    Scene& scene = host.GetScene();
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    GameObject* list = uitest::MakeRect(scene, canvas, "List", 0, 0, 400, 300);
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    // Children keep their 50 x 40 size, so each top edge follows from the heights and spacing
    // above it.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandHeight = false;
    GameObject* a = uitest::MakeRect(scene, list, "A", 0, 0, 50, 40);
    auto top = [&](GameObject* o) { return o->GetComponent<RectTransform>()->GetCanvasRect().YMax(); };

    // This test never calls Rebuild: the layout has to happen inside RunFrame.
    host.RunFrame();  // enabled: marked, laid out in the frame
    EXPECT_EQ(top(a), 300);
    // A new child is noticed by itself.
    GameObject* b = uitest::MakeRect(scene, list, "B", 0, 0, 50, 40);
    host.RunFrame();
    EXPECT_EQ(top(b), 260);
    // A field change waits for SetDirty.
    column->spacing = 20;
    // The frame runs with the new spacing set but the column not marked, so the second child stays
    // at 260 instead of moving to 240.
    host.RunFrame();
    EXPECT_EQ(top(b), 260);
    column->SetDirty();
    EXPECT_TRUE(column->IsDirty());
    host.RunFrame();
    EXPECT_EQ(top(b), 240);
    EXPECT_FALSE(column->IsDirty());
    // A child's size change marks the root above it.
    a->GetComponent<RectTransform>()->sizeDelta.y = 100;
    // The call names the child, yet the column is what becomes dirty. After the frame the second
    // child's top is 300 - 100 - 20 = 180.
    LayoutRebuilder::MarkLayoutForRebuild(*a);
    EXPECT_TRUE(column->IsDirty());
    host.RunFrame();
    EXPECT_EQ(top(b), 180);
}
