// Rectangular clips: the clip a renderer reads, nesting, padding, and hit testing.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRaycaster.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

TEST(RectMask2D, NestedClipsIntersectAndPaddingIsInTheMasksUnits) {
    Scene scene;
    scene.GetScreen().SetSize(1000, 1000);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0, 2.0f);  // 1 unit = 2 px
    GameObject* outer = uitest::MakeImage(scene, canvas, "Outer", 0, 0, 300, 300);
    GameObject* inner = uitest::MakeImage(scene, outer, "Inner", 100, 100, 300, 300);
    GameObject* item = uitest::MakeImage(scene, inner, "Item", 0, 0, 300, 300);
    const Graphic* graphic = item->GetComponent<Image>();

    Rect clip;
    EXPECT_FALSE(graphic->GetClipRect(clip));  // no mask: not clipped
    EXPECT_TRUE(graphic->IsInsideClip({999, 999}));

    auto* outerMask = outer->AddComponent<RectMask2D>();
    inner->AddComponent<RectMask2D>()->padding = {10, 0, 0, 20};  // left 10, bottom 20
    ASSERT_TRUE(graphic->GetClipRect(clip));
    // Inner spans 200..800 px, less 20 px left and 40 px bottom; outer ends at 600 px.
    EXPECT_EQ(clip, Rect(220, 240, 380, 360));
    EXPECT_EQ(UiRaycaster::Raycast(scene, {300, 300}).gameObject, item);
    EXPECT_EQ(UiRaycaster::Raycast(scene, {700, 300}).gameObject, nullptr);  // in Item, outside Outer
    EXPECT_EQ(UiRaycaster::Raycast(scene, {210, 300}).gameObject, outer);    // under Inner's left inset

    // A disabled mask clips nothing.
    outerMask->SetEnabled(false);
    ASSERT_TRUE(graphic->GetClipRect(clip));
    EXPECT_EQ(clip, Rect(220, 240, 580, 560));
    EXPECT_EQ(UiRaycaster::Raycast(scene, {700, 300}).gameObject, item);
}
