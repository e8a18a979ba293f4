// Rectangles from anchors, pivots, sizes and positions, through scales and canvases.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// Screen 1000 x 2000 at factor 2: the canvas is 500 x 1000 units. The parent panel is
// 400 x 200 centred: canvas rectangle (50, 400) to (450, 600).
struct Fixture {
    Scene scene;
    GameObject* canvas;
    GameObject* panel;
    Fixture() {
        scene.GetScreen().SetSize(1000, 2000);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0, 2.0f);
        panel = scene.CreateGameObject("Panel", &canvas->GetTransform());
        auto* rt = panel->AddComponent<RectTransform>();
        rt->sizeDelta = {400.0f, 200.0f};
    }
};

struct AnchorCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect canvasRect;
};

}  // namespace

TEST(RectTransform, AnchorsAndPivotsPlaceTheRectangleInItsParent) {
    const AnchorCase cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {200, 475, 100, 50}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {60, 410, 380, 180}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 5}, {60, 405, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -5}, {340, 545, 100, 50}},
        {"horizontal band hung from its top",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 1},
         {0, 40},
         {0, 0},
         {50, 460, 400, 40}},
        {"right-bottom pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {100, 50}, {0, 0}, {150, 500, 100, 50}},
        {"stretched, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {25, -10}, {75, 390, 400, 200}},
        {"size delta shrinking past zero",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-500, 0},
         {0, 0},
         {250, 400, 0, 200}},
    };
    for (const AnchorCase& c : cases) {
        Fixture f;
        GameObject* child = f.scene.CreateGameObject("Child", &f.panel->GetTransform());
        auto* rt = child->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        ExpectRect(rt->GetCanvasRect(), c.canvasRect, c.label);
        const Rect& e = c.canvasRect;
        ExpectRect(rt->GetScreenRect(), {e.x * 2, e.y * 2, e.width * 2, e.height * 2}, c.label);
        // The local rectangle is the same size, with the pivot at its origin.
        ExpectRect(rt->GetRect(), {-e.width * c.pivot.x, -e.height * c.pivot.y, e.width, e.height}, c.label);
    }
}

TEST(RectTransform, TransformScaleActsAboutThePivotAndDownTheChain) {
    Fixture f;
    auto* panelRt = f.panel->GetComponent<RectTransform>();
    GameObject* child =
        uitest::MakeRect(f.scene, f.panel, "Child", 0, 0, 100, 50);  // at the panel's bottom-left

    f.panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The panel shrinks about its centre (250, 500) to 200 x 100; the child, hung from its
    // bottom-left corner, shrinks with it.
    ExpectRect(panelRt->GetCanvasRect(), {150, 450, 200, 100}, "half-scaled panel");
    ExpectRect(child->GetComponent<RectTransform>()->GetCanvasRect(), {150, 450, 50, 25},
               "child of a half-scaled panel");

    f.panel->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(panelRt->GetScreenRect().IsEmpty());
    EXPECT_TRUE(child->GetComponent<RectTransform>()->GetScreenRect().IsEmpty());
    EXPECT_FALSE(child->GetComponent<RectTransform>()->ContainsScreenPoint({300, 900}));

    // Mirroring keeps a proper rectangle (positive size) over the same area.
    f.panel->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    ExpectRect(panelRt->GetCanvasRect(), {50, 400, 400, 200}, "mirrored panel");
    ExpectRect(child->GetComponent<RectTransform>()->GetCanvasRect(), {350, 400, 100, 50},
               "child of a mirrored panel");
}

TEST(RectTransform, LocalPositionAddsToAnchoredPositionAndPlainObjectsFillTheirParent) {
    Fixture f;
    // A plain object (no RectTransform) between the panel and a child fills the panel,
    // and its Transform still moves and scales what is under it.
    GameObject* group = f.scene.CreateGameObject("Group", &f.panel->GetTransform());
    GameObject* child = uitest::MakeRect(f.scene, group, "Child", 0, 0, 100, 50);
    ExpectRect(RectTransform::GetScreenRectOf(*group), {100, 800, 800, 400}, "plain object fills the panel");
    ExpectRect(child->GetComponent<RectTransform>()->GetCanvasRect(), {50, 400, 100, 50},
               "child of a plain object");

    group->GetTransform().SetLocalPosition({10.0f, 20.0f, 7.0f});
    ExpectRect(child->GetComponent<RectTransform>()->GetCanvasRect(), {60, 420, 100, 50},
               "moved plain parent");
    child->GetTransform().SetLocalPosition({-10.0f, 0.0f, 0.0f});
    ExpectRect(child->GetComponent<RectTransform>()->GetCanvasRect(), {50, 420, 100, 50}, "moved child");
}

TEST(RectTransform, ScreenPointToLocalInvertsTheMapping) {
    Fixture f;
    auto* rt = f.panel->GetComponent<RectTransform>();
    f.panel->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocal({500.0f + 40.0f, 1000.0f - 20.0f}, local));  // centre is (500, 1000)
    EXPECT_NEAR(local.x, 10.0f, 1e-4f);  // 40 px = 20 canvas units = 10 local units at scale 2
    EXPECT_NEAR(local.y, -10.0f, 1e-4f);
    f.panel->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_FALSE(rt->ScreenPointToLocal({500.0f, 1000.0f}, local));
}

TEST(RectTransform, RootCanvasCoversTheScreenAndObjectsOutsideCanvasesUsePixels) {
    Scene scene;
    scene.GetScreen().SetSize(720, 1280);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0, 0.5f);
    // The root canvas's own fields are ignored: it is driven to the screen.
    canvas->GetComponent<RectTransform>()->sizeDelta = {10.0f, 10.0f};
    ExpectRect(canvas->GetComponent<RectTransform>()->GetCanvasRect(), {0, 0, 1440, 2560}, "canvas units");
    ExpectRect(canvas->GetComponent<RectTransform>()->GetScreenRect(), {0, 0, 720, 1280}, "canvas on screen");
    // A hidden root canvas (scale 0) hides everything on it.
    GameObject* full = uitest::MakeFullImage(scene, canvas, "Full");
    canvas->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(RectTransform::GetScreenRectOf(*full).IsEmpty());

    GameObject* loose = scene.CreateGameObject("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 0.0f};
    rt->pivot = {0.5f, 0.0f};
    rt->sizeDelta = {0.0f, 100.0f};
    ExpectRect(rt->GetScreenRect(), {0, 0, 720, 100}, "outside every canvas: screen pixels");
}

// Inside a memo, spaces come from those kept for parents: each must equal the space worked
// out afresh, whichever object was asked first. The hierarchy has a canvas under a plain
// object (the plain one's kept space must not stand in for that canvas), a canvas inside a
// canvas (the topmost stays the root) and objects outside every canvas.
TEST(RectTransform, KeptSpacesAnswerAsSpacesWorkedOutAfresh) {
    Scene scene;
    scene.GetScreen().SetSize(720, 1280);
    GameObject* holder = scene.CreateGameObject("Holder");  // plain, above a canvas
    holder->AddComponent<RectTransform>()->sizeDelta = {300.0f, 300.0f};
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0, 2.0f);
    canvas->GetTransform().SetParent(&holder->GetTransform(), false);
    GameObject* panel = uitest::MakeRect(scene, canvas, "Panel", 20, 40, 200, 100);
    panel->GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
    GameObject* inner = uitest::MakeCanvas(scene, "Inner", 3, 4.0f);
    inner->GetTransform().SetParent(&panel->GetTransform(), false);
    GameObject* leaf = uitest::MakeRect(scene, inner, "Leaf", 5, 5, 10, 10);
    GameObject* sibling = uitest::MakeRect(scene, panel, "Sibling", 0, 0, 50, 50);
    GameObject* loose = scene.CreateGameObject("Loose");
    loose->AddComponent<RectTransform>()->sizeDelta = {80.0f, 60.0f};
    GameObject* looseChild = uitest::MakeRect(scene, loose, "LooseChild", 10, 10, 20, 20);

    auto same = [](const RectTransform::Space& a, const RectTransform::Space& b) {
        return a.localRect.x == b.localRect.x && a.localRect.y == b.localRect.y &&
               a.localRect.width == b.localRect.width && a.localRect.height == b.localRect.height &&
               a.scale == b.scale && a.offset == b.offset && a.screenScale == b.screenScale &&
               a.rootCanvas == b.rootCanvas;
    };
    GameObject* const all[] = {holder, canvas, panel, inner, leaf, sibling, loose, looseChild};
    std::map<const GameObject*, RectTransform::Space> fresh;
    for (GameObject* object : all) fresh[object] = RectTransform::ResolveSpace(*object);

    // Parents before children, children before parents, the plain holder first.
    const std::vector<std::vector<GameObject*>> orders = {
        {holder, leaf, sibling, panel, canvas, inner},
        {leaf, holder, inner, sibling, panel},
        {holder, loose, panel, leaf},
        {looseChild, loose},
        {loose, looseChild},
    };
    for (const auto& order : orders) {
        RectTransform::SpaceMemo memo;
        for (GameObject* object : order)
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_TRUE(same(RectTransform::ResolveSpace(*object), fresh[object])) << object->GetName();
    }
}
