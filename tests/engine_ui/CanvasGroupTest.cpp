// How nested canvas groups combine: alphas multiply, switches turn off everything below,
// and a group that ignores its parents starts afresh.
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

TEST(CanvasGroup, NestedGroupsCombineUpToOneThatIgnoresItsParents) {
    Scene scene;
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    GameObject* outer = uitest::MakeRect(scene, canvas, "Outer", 0, 0, 100, 100);
    GameObject* middle = uitest::MakeRect(scene, outer, "Middle", 0, 0, 100, 100);
    GameObject* leaf = uitest::MakeImage(scene, middle, "Leaf", 0, 0, 10, 10);
    auto* image = leaf->GetComponent<Image>();
    image->color.a = 0.5f;

    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = middle->AddComponent<CanvasGroup>();
    a->alpha = 0.5f;
    b->alpha = 0.4f;
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlphaFor(*leaf), 0.2f);
    EXPECT_FLOAT_EQ(image->GetInheritedAlpha(), 0.1f);

    a->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*leaf));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*canvas));

    b->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlphaFor(*leaf), 0.4f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*leaf));

    // A disabled group counts for nothing, so the outer one is seen again.
    b->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlphaFor(*leaf), 0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*leaf));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*leaf));
}
