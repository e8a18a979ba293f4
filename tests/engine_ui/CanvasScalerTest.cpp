// The canvas scale factor for screens of several shapes, and what it does to layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

TEST(CanvasScaler, FactorForScreenSizes) {
    struct Case {
        const char* label;
        float w, h;
        ScaleMode mode;
        ScreenMatchMode match;
        // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
        float matchWeight;
        float expected;
    };
    const float rw = 1080.0f / 1024.0f;  // 1.0546875
    const float rh = 2340.0f / 2048.0f;  // 1.142578125
    // The half case expects the geometric mean of the ratios, about 1.09775. Their plain average,
    // about 1.09863, would fail the 1e-5 tolerance. Expand takes the smaller ratio and Shrink the
    // larger, so on the landscape screen Expand picks 1080 / 2048 over 1920 / 1024.
    const Case cases[] = {
        {"reference screen", 1024, 2048, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
         0.0f, 1.0f},
        {"double reference", 2048, 4096, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
         0.7f, 2.0f},
        {"tall phone, width", 1080, 2340, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
         0.0f, rw},
        {"tall phone, height", 1080, 2340, ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight, 1.0f, rh},
        {"tall phone, half", 1080, 2340, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
         0.5f, std::sqrt(rw * rh)},
        {"tall phone, expand", 1080, 2340, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.0f, rw},
        {"tall phone, shrink", 1080, 2340, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0.0f, rh},
        {"small phone, width", 720, 1280, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
         0.0f, 0.703125f},
        {"landscape desktop, expand", 1920, 1080, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand,
         0.0f, 1080.0f / 2048.0f},
        {"constant pixel size", 1080, 2340, ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight,
         0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new scaler for each case keeps the default 1024 x 2048 reference and carries no
        // settings over from the case before.
        CanvasScaler s;
        s.uiScaleMode = c.mode;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.matchWeight;
        EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.expected, 1e-5f) << c.label;
    }
}

TEST(CanvasScaler, DegenerateSettingsFallBackToOne) {
    CanvasScaler s;
    // A zero reference width would mean dividing by zero, so the factor falls back to 1.
    s.referenceResolution = {0.0f, 2048.0f};
    EXPECT_EQ(s.ScaleFactorFor(1080, 2340), 1.0f);
    // In this mode the factor comes from scaleFactor, where zero or a negative number would
    // collapse or mirror the layout. Both give 1 instead.
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 0.0f;
    EXPECT_EQ(s.ScaleFactorFor(1080, 2340), 1.0f);
    s.scaleFactor = -3.0f;
    EXPECT_EQ(s.ScaleFactorFor(1080, 2340), 1.0f);
}

TEST(CanvasScaler, DefaultScalerFitsTheReferenceWidthToTheScreen) {
    Scene scene;  // 1080 x 2340 unless told otherwise
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();  // 1024 x 2048, matching the width
    // A reference-wide bar at the bottom spans the whole screen width.
    GameObject* bar = uitest::MakeRect(scene, canvas, "Bar", 0, 0, 1024, 100);
    // The factor is 1080 / 1024 = 1.0546875 on both axes, so the bar becomes 1080 wide and about
    // 105.47 high. The canvas itself measures 2340 / 1.0546875, about 2218.67 units, in height.
    Rect r = RectTransform::GetScreenRectOf(*bar);
    EXPECT_NEAR(r.width, 1080.0f, 1e-3f);
    EXPECT_NEAR(r.height, 100.0f * 1080.0f / 1024.0f, 1e-3f);
    // The canvas is taller than the reference, in reference units.
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->GetCanvasRect().height, 2340.0f * 1024.0f / 1080.0f,
                1e-2f);

    // The factor follows the screen when it changes.
    scene.GetScreen().SetSize(2048, 4096);
    // The factor is now 2. No update runs in between, so the rectangle must reflect the new screen
    // size as soon as it is asked for.
    EXPECT_NEAR(RectTransform::GetScreenRectOf(*bar).width, 2048.0f, 1e-3f);
}
