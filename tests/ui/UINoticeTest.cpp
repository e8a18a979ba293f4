// The notice over every screen: what it shows and for how long, in what order messages
// come, that it never takes a press from the screen beneath, and that its text is
// readable and the notice fits in every window shape.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UINotice.h"

namespace CarGame {
namespace {

using uitest::kFramesPerSecond;
using uitest::UiScene;

int Frames(float seconds) {
    return static_cast<int>(seconds * kFramesPerSecond) + 1;
}

TEST(UINotice, ShowsEachMessageForAWhileThenFadesAndTheNextFollowsInOrder) {
    UiScene ui("");
    UINotice* notice = UINotice::Instance();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->CurrentText(), "");

    UINotice::Show("first");
    UINotice::Show("second");
    UINotice::Show("first");   // showing already: not again
    UINotice::Show("second");  // waiting already: not again
    UINotice::Show("");        // nothing to say
    EXPECT_EQ(notice->CurrentText(), "first");
    EXPECT_EQ(notice->WaitingCount(), 1u);

    ui.Run(Frames(UINotice::kShowSeconds - 0.5f));
    EXPECT_EQ(notice->CurrentText(), "first");
    EXPECT_EQ(notice->Alpha(), 1.0f);
    ui.Run(Frames(0.5f + UINotice::kFadeSeconds / 2.0f));
    EXPECT_EQ(notice->CurrentText(), "first");
    EXPECT_GT(notice->Alpha(), 0.0f);
    EXPECT_LT(notice->Alpha(), 1.0f) << "fading";
    ui.Run(Frames(UINotice::kFadeSeconds));
    EXPECT_EQ(notice->CurrentText(), "second");
    EXPECT_EQ(notice->Alpha(), 1.0f);
    ui.Run(Frames(UINotice::kShowSeconds + UINotice::kFadeSeconds));
    EXPECT_EQ(notice->CurrentText(), "");
    EXPECT_EQ(notice->WaitingCount(), 0u);

    // The same message once it has gone is a new notice.
    UINotice::Show("first");
    EXPECT_EQ(notice->CurrentText(), "first");
    for (int i = 0; i < 10; ++i) UINotice::Show("m" + std::to_string(i));
    EXPECT_EQ(notice->WaitingCount(), UINotice::kMaxWaiting);
}

TEST(UINotice, DrawsAboveEveryPanelAndNeverTakesAPress) {
    UiScene ui("");
    UINotice* notice = UINotice::Instance();
    UINotice::Show("over everything");
    ui.Run(1);
    const engine::Canvas* canvas = notice->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->GetEffectiveSortingOrder(), UIManager::kShowTopSortingOrder);
    EXPECT_EQ(notice->GetGameObject().GetLayer(), UISceneBuilder::kUI2DLayer);
    // A screen beneath, all of it pressable: a press on the notice reaches it.
    engine::GameObject* screenBeneath = ui.Scene().CreateGameObject("Beneath", ui.manager->m_2DUIRoot);
    screenBeneath->SetLayer(UISceneBuilder::kUI2DLayer);
    screenBeneath->AddComponent<engine::RectTransform>();
    screenBeneath->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    engine::GameObject* pressable = ui.Scene().CreateGameObject("Pressable", &screenBeneath->GetTransform());
    pressable->SetLayer(UISceneBuilder::kUI2DLayer);
    pressable->AddComponent<engine::RectTransform>()->StretchToParent();
    pressable->AddComponent<engine::Image>();
    engine::Screen& screen = ui.Scene().GetScreen();
    const engine::Vector2 inTheBox{screen.GetWidth() / 2.0f, screen.GetHeight() - 100.0f};
    const engine::RaycastResult hit = engine::UiRaycaster::Raycast(ui.Scene(), inTheBox);
    EXPECT_EQ(hit.gameObject, pressable);
}

// In every shape the box lies inside the window with room below it, and the text is at
// least the smallest readable size.
TEST(UINotice, IsReadableAndFitsInEveryWindowShape) {
    UiScene ui("");
    UINotice* notice = UINotice::Instance();
    UINotice::Show("Progress could not be saved: disk full");
    struct Shape {
        int width, height;
    } shapes[] = {{540, 1080}, {1080, 2340}, {1920, 1080}, {3000, 500}, {300, 1500}, {320, 240}, {4000, 4000}};
    for (const Shape& shape : shapes) {
        ui.Scene().GetScreen().SetSize(shape.width, shape.height);
        ui.Run(1);
        const float scale = UINotice::ScaleFor(static_cast<float>(shape.width), static_cast<float>(shape.height));
        EXPECT_GE(scale * UINotice::kFontSize, UINotice::kMinTextPixels) << shape.width << "x" << shape.height;
        const engine::GameObject& box = notice->GetGameObject().GetTransform().GetChildren().front()->GetGameObject();
        const engine::Rect r = box.GetComponent<engine::RectTransform>()->GetScreenRect();
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        EXPECT_GE(r.x, 0.0f) << where;
        EXPECT_LE(r.x + r.width, static_cast<float>(shape.width)) << where;
        EXPECT_LE(r.y + r.height, static_cast<float>(shape.height)) << where;
        EXPECT_GT(r.width, static_cast<float>(shape.width) / 2.0f) << where;
        EXPECT_LE(r.height, static_cast<float>(shape.height) / 2.0f) << where << ": room left below";
    }
}

}  // namespace
}  // namespace CarGame
