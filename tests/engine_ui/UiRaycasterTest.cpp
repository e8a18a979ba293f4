// Which graphic a screen point hits: canvas order, hierarchy order, and everything that
// lets a point pass through a graphic.
#include <gtest/gtest.h>

#include <string>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {

std::string TopName(Scene& scene, Vector2 p) {
    RaycastResult r = UiRaycaster::Raycast(scene, p);
    return r.IsValid() ? r.gameObject->GetName() : "<none>";
}

// Only the right half of its rectangle takes the pointer.
class RightHalfImage : public Image {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint) const override {
        return screenPoint.x >= RectTransform::GetScreenRectOf(GetGameObject()).Center().x;
    }
};

}  // namespace

TEST(UiRaycaster, CanvasSortingOrderBeatsHierarchyOrder) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    // Created first but sorted higher: it is on top.
    GameObject* high = uitest::MakeCanvas(scene, "High", 10);
    GameObject* low = uitest::MakeCanvas(scene, "Low", 0);
    uitest::MakeImage(scene, high, "HighImage", 0, 0, 100, 100);
    uitest::MakeImage(scene, low, "LowImage", 0, 0, 500, 500);
    uitest::MakeImage(scene, low, "LowOnly", 600, 600, 100, 100);

    EXPECT_EQ(TopName(scene, {50, 50}), "HighImage");
    EXPECT_EQ(TopName(scene, {300, 300}), "LowImage");
    EXPECT_EQ(TopName(scene, {650, 650}), "LowOnly");
    EXPECT_EQ(TopName(scene, {900, 900}), "<none>");

    std::vector<RaycastResult> all = UiRaycaster::RaycastAll(scene, {50, 50});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject->GetName(), "LowImage");
    EXPECT_EQ(all[0].sortingOrder, 10);

    high->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopName(scene, {50, 50}), "LowImage");
}

TEST(UiRaycaster, LaterSiblingsAndChildrenAreOnTop) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    GameObject* first = uitest::MakeImage(scene, canvas, "First", 0, 0, 400, 400);
    uitest::MakeImage(scene, first, "FirstChild", 0, 0, 100, 100);
    uitest::MakeImage(scene, canvas, "Second", 200, 200, 400, 400);

    EXPECT_EQ(TopName(scene, {50, 50}), "FirstChild");  // child above its parent
    EXPECT_EQ(TopName(scene, {150, 150}), "First");
    EXPECT_EQ(TopName(scene, {300, 300}), "Second");  // later sibling above earlier one and its subtree

    // Two root canvases with equal order: the later-created one is on top.
    GameObject* later = uitest::MakeCanvas(scene, "Later", 0);
    uitest::MakeImage(scene, later, "LaterImage", 250, 250, 10, 10);
    EXPECT_EQ(TopName(scene, {255, 255}), "LaterImage");
}

TEST(UiRaycaster, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* a = uitest::MakeCanvas(scene, "A", 5);
    GameObject* b = uitest::MakeCanvas(scene, "B", 3);
    uitest::MakeImage(scene, b, "BImage", 0, 0, 500, 500);  // B is later, but A sorts higher
    GameObject* nested = uitest::MakeRect(scene, a, "Nested", 0, 0, 500, 500);
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    uitest::MakeImage(scene, nested, "NestedImage", 0, 0, 100, 100);

    EXPECT_EQ(TopName(scene, {50, 50}), "NestedImage");  // sorts as A (5)
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 1;
    EXPECT_EQ(TopName(scene, {50, 50}), "BImage");  // now its own order, below B
    EXPECT_EQ(UiRaycaster::Raycast(scene, {50, 50}).canvas, b->GetComponent<Canvas>());
}

TEST(UiRaycaster, HiddenDisabledAndBlockedGraphicsLetThePointThrough) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    uitest::MakeImage(scene, canvas, "Back", 0, 0, 1000, 1000);
    GameObject* sub = uitest::MakeRect(scene, canvas, "SubPanel", 0, 0, 500, 500);
    GameObject* front = uitest::MakeImage(scene, sub, "Front", 0, 0, 500, 500);
    const Vector2 p{100, 100};
    ASSERT_EQ(TopName(scene, p), "Front");

    // Showing and hiding a sub-panel by scale.
    sub->GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(TopName(scene, p), "Back");
    sub->GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(TopName(scene, p), "Front");

    // A collapsed panel shrinks to its pivot point, and not even that point is hit: a
    // hidden centred dialog must not cover a button at the centre of the screen.
    GameObject* dialog =
        uitest::MakeImage(scene, canvas, "Dialog", 600, 600, 200, 200);  // pivot at (600, 600)
    dialog->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(TopName(scene, {600, 600}), "Back");
    scene.DestroyImmediate(dialog);

    sub->SetActive(false);
    EXPECT_EQ(TopName(scene, p), "Back");
    sub->SetActive(true);

    auto* image = front->GetComponent<Image>();
    image->SetEnabled(false);
    EXPECT_EQ(TopName(scene, p), "Back");
    image->SetEnabled(true);

    image->raycastTarget = false;
    EXPECT_EQ(TopName(scene, p), "Back");
    image->raycastTarget = true;

    // Transparent graphics still take the pointer (invisible hit areas).
    image->color = Color::Clear();
    EXPECT_EQ(TopName(scene, p), "Front");

    auto* group = sub->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopName(scene, p), "Back");
    // A group that ignores its parents turns raycasts back on beneath it.
    auto* inner = front->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(TopName(scene, p), "Front");
    inner->SetEnabled(false);
    EXPECT_EQ(TopName(scene, p), "Back");
    group->blocksRaycasts = true;
    group->alpha = 0.0f;  // invisible, still blocking
    EXPECT_EQ(TopName(scene, p), "Front");

    // A disabled canvas hides everything on it; so does a world-space root canvas.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TopName(scene, p), "<none>");
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    canvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    EXPECT_EQ(TopName(scene, p), "<none>");
    canvas->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    EXPECT_EQ(TopName(scene, p), "Front");

    // Graphics outside every canvas are never hit.
    GameObject* loose = scene.CreateGameObject("Loose");
    loose->AddComponent<RectTransform>()->StretchToParent();
    loose->AddComponent<Image>();
    EXPECT_EQ(TopName(scene, p), "Front");
}

TEST(UiRaycaster, ShapedGraphicsAndTextDecideTheirOwnHits) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    uitest::MakeImage(scene, canvas, "Back", 0, 0, 1000, 1000);
    GameObject* shaped = uitest::MakeRect(scene, canvas, "Shaped", 0, 0, 200, 200);
    shaped->AddComponent<RightHalfImage>();
    EXPECT_EQ(TopName(scene, {50, 100}), "Back");
    EXPECT_EQ(TopName(scene, {150, 100}), "Shaped");

    GameObject* label = uitest::MakeRect(scene, canvas, "Label", 500, 500, 200, 100);
    auto* text = label->AddComponent<Text>();
    EXPECT_EQ(TopName(scene, {600, 550}), "Label");
    text->raycastTarget = false;
    EXPECT_EQ(TopName(scene, {600, 550}), "Back");
}

TEST(UiRaycaster, RectangleEdgesAndTopLeftConversion) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 800);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    uitest::MakeImage(scene, canvas, "Box", 100, 100, 100, 100);
    EXPECT_EQ(TopName(scene, {100, 100}), "Box");
    EXPECT_EQ(TopName(scene, {200, 200}), "Box");
    EXPECT_EQ(TopName(scene, {200.5f, 150}), "<none>");
    EXPECT_EQ(TopName(scene, {99.5f, 150}), "<none>");
    // A window point 150 px from the top is 650 px from the bottom of an 800 px screen.
    Vector2 p = UiRaycaster::FromTopLeft(scene, {150, 650});
    EXPECT_EQ(p.x, 150.0f);
    EXPECT_EQ(p.y, 150.0f);
    EXPECT_EQ(TopName(scene, p), "Box");
}

TEST(UiRaycaster, HierarchyOrderNotCreationOrderDecides) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    GameObject* panelA = uitest::MakeRect(scene, canvas, "PanelA", 0, 0, 1000, 1000);
    GameObject* panelB = uitest::MakeRect(scene, canvas, "PanelB", 0, 0, 1000, 1000);
    GameObject* deepInA = uitest::MakeImage(scene, uitest::MakeRect(scene, panelA, "Row", 0, 0, 500, 500),
                                            "DeepInA", 0, 0, 100, 100);
    uitest::MakeImage(scene, panelB, "InB", 0, 0, 100, 100);
    EXPECT_EQ(TopName(scene, {50, 50}), "InB") << "a later branch is above an earlier one at any depth";

    panelB->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(TopName(scene, {50, 50}), "DeepInA") << "moved before its sibling: now below it";

    // Made last, then put first under the row: below the row's other child.
    GameObject* early = uitest::MakeImage(scene, panelA, "Early", 0, 0, 100, 100);
    early->GetTransform().SetParent(deepInA->GetTransform().GetParent(), false);
    early->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(TopName(scene, {50, 50}), "DeepInA");
    std::vector<RaycastResult> all = UiRaycaster::RaycastAll(scene, {50, 50});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject->GetName(), "Early");
    EXPECT_EQ(all[2].gameObject->GetName(), "InB");
}
