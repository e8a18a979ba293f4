// A scroll view moved by drags: following the finger, inertia after a fling, the elastic
// and clamped ends, the wheel, and the normalized position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

namespace {

// A 400 x 600 viewport at (100, 100) showing the top of a 2000-tall content.
struct ScrollScene {
    HeadlessHost host{Config()};
    EventSystem events{host.GetScene()};
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<Vector2> changes;

    static HeadlessConfig Config() {
        HeadlessConfig c;
        c.screenWidth = 1000;
        c.screenHeight = 1000;
        return c;
    }
    explicit ScrollScene(float canvasFactor = 1.0f) {
        Scene& scene = host.GetScene();
        GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0, canvasFactor);
        GameObject* view = uitest::MakeImage(scene, canvas, "View", 100, 100, 400, 600);
        GameObject* c = scene.CreateGameObject("Content", &view->GetTransform());
        content = c->AddComponent<RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
        host.RunFrame();
        changes.clear();
    }
    float Y() const { return content->anchoredPosition.y; }
    // A drag of `steps` equal moves with a frame after each, released at the end.
    void Drag(Vector2 from, Vector2 to, int steps) {
        events.PointerDown(from);
        for (int k = 1; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            events.PointerMove(from + (to - from) * t);
            host.RunFrame();
        }
        events.PointerUp(to);
    }
    // Frames until the content stops (at most maxFrames); the frames run.
    int Settle(int maxFrames = 600) {
        int n = 0;
        for (; n < maxFrames; ++n) {
            float before = Y();
            host.RunFrame();
            if (Y() == before && scroll->GetVelocity() == Vector2{}) break;
        }
        return n;
    }
};

}  // namespace

TEST(ScrollRect, DragMovesTheContentWithTheFinger) {
    ScrollScene s;
    s.scroll->inertia = false;
    // The drag begins once past the threshold (at the first 20 px step) and follows from there.
    s.Drag({300, 300}, {300, 500}, 10);
    EXPECT_FLOAT_EQ(s.Y(), 180.0f);
    EXPECT_FALSE(s.changes.empty());
    s.Settle();
    EXPECT_FLOAT_EQ(s.Y(), 180.0f);  // no inertia: it stays where it was let go

    // Canvas units, not pixels: at a scale factor of 2 the same drag moves half as far.
    ScrollScene twice(2.0f);
    twice.scroll->inertia = false;
    twice.Drag({300, 300}, {300, 500}, 10);
    EXPECT_FLOAT_EQ(twice.Y(), 90.0f);
}

TEST(ScrollRect, FlingCoastsThenStops) {
    ScrollScene s;
    s.Drag({300, 200}, {300, 500}, 5);
    float released = s.Y();
    EXPECT_GT(s.scroll->GetVelocity().y, 0.0f);
    s.host.RunFrame();
    EXPECT_GT(s.Y(), released);
    int frames = s.Settle();
    EXPECT_LT(frames, 600);
    EXPECT_EQ(s.scroll->GetVelocity(), Vector2{});
    EXPECT_GT(s.Y(), released + 50.0f);
    EXPECT_LE(s.Y(), 1400.0f);

    // A new press stops the coasting at once.
    s.Drag({300, 200}, {300, 500}, 5);
    s.events.PointerDown({300, 300});
    s.host.RunFrame();
    float held = s.Y();
    s.host.RunFrame();
    EXPECT_EQ(s.Y(), held);
    s.events.PointerUp({300, 300});
}

TEST(ScrollRect, EndsAreElasticOrClamped) {
    ScrollScene s;
    s.scroll->inertia = false;
    // Pulled 300 down past the top: it gives less than the pull, then springs back.
    s.events.PointerDown({300, 500});
    s.events.PointerMove({300, 400});
    s.events.PointerMove({300, 200});
    EXPECT_LT(s.Y(), 0.0f);
    EXPECT_GT(s.Y(), -200.0f);
    s.events.PointerUp({300, 200});
    s.Settle();
    EXPECT_NEAR(s.Y(), 0.0f, 0.5f);

    ScrollScene c;
    c.scroll->movementType = ScrollRect::MovementType::Clamped;
    c.events.PointerDown({300, 500});
    c.events.PointerMove({300, 400});
    c.events.PointerMove({300, 200});
    EXPECT_EQ(c.Y(), 0.0f);
    // Past the bottom end too: 2000 - 600 is as far as it goes.
    c.events.PointerMove({300, 3000});
    EXPECT_FLOAT_EQ(c.Y(), 1400.0f);
    c.events.PointerUp({300, 3000});
}

TEST(ScrollRect, WheelAndNormalizedPosition) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll->GetVerticalNormalizedPosition(), 1.0f);  // at the top
    s.scroll->movementType = ScrollRect::MovementType::Clamped;
    s.scroll->Scroll({0, -140});  // a wheel turned toward the player: further down the list
    EXPECT_FLOAT_EQ(s.Y(), 140.0f);
    EXPECT_FLOAT_EQ(s.scroll->GetVerticalNormalizedPosition(), 1.0f - 140.0f / 1400.0f);
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_FLOAT_EQ(s.changes[0].y, 0.9f);
    s.scroll->Scroll({0, 1000});
    EXPECT_EQ(s.Y(), 0.0f);

    s.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(s.Y(), 1400.0f);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(s.Y(), 700.0f);

    // Content shorter than the view sits at the top and does not scroll.
    s.content->sizeDelta.y = 300;
    s.scroll->SetVerticalNormalizedPosition(0.0f);
    s.Settle();
    EXPECT_NEAR(s.Y(), 0.0f, 0.5f);
}

TEST(ScrollRect, AViewHiddenByZeroScaleStaysWhereItWas) {
    ScrollScene s;
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    ASSERT_FLOAT_EQ(s.Y(), 700.0f);
    s.scroll->GetTransform().SetLocalScale({0, 0, 1});  // how panels hide their parts
    for (int i = 0; i < 30; ++i) s.host.RunFrame();
    EXPECT_FLOAT_EQ(s.Y(), 700.0f);
    EXPECT_FLOAT_EQ(s.scroll->GetVerticalNormalizedPosition(), 0.5f);
    s.scroll->GetTransform().SetLocalScale({1, 1, 1});
    s.host.RunFrame();
    EXPECT_FLOAT_EQ(s.Y(), 700.0f);
}
