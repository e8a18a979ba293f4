// The game's part of a window: the whole window from 9 : 21 to 3 : 4, a centred column
// of 3 : 4 at full height in wider windows, a centred band of 9 : 21 at full width in
// narrower ones; and the Screen that takes it.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/ScreenFit.h"

namespace {

TEST(ScreenFit, EachWindowShapeGetsItsPart) {
    struct Case {
        int w, h;
        engine::ScreenArea area;
    } cases[] = {
        {540, 1080, {0, 0, 540, 1080}},    // 1 : 2, the phone shape
        {1080, 2400, {0, 0, 1080, 2400}},  // 9 : 20, still inside
        {1080, 2520, {0, 0, 1080, 2520}},  // exactly 9 : 21
        {600, 800, {0, 0, 600, 800}},      // exactly 3 : 4
        {1280, 720, {370, 0, 540, 720}},   // landscape: a column at full height
        {1920, 1080, {555, 0, 810, 1080}},
        {800, 800, {100, 0, 600, 800}},
        {601, 800, {0, 0, 600, 800}},        // a pixel too wide: the column, rounded
        {1080, 3000, {0, 240, 1080, 2520}},  // narrower than 9 : 21: a band at full width
        {0, 0, {0, 0, 1, 1}},                // nothing: one pixel, never zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(engine::FitScreen(c.w, c.h), c.area);
    }
}

TEST(ScreenFit, TheScreenIsTheWindowsPartOrTheWholeSize) {
    engine::Screen screen;
    screen.SetWindowSize(1280, 720);
    EXPECT_EQ(screen.GetWidth(), 540);
    EXPECT_EQ(screen.GetHeight(), 720);
    EXPECT_EQ(screen.GetWindowWidth(), 1280);
    EXPECT_FALSE(screen.FillsWindow());
    // A size set directly is the whole window, whatever its shape.
    screen.SetSize(1600, 900);
    EXPECT_EQ(screen.GetWidth(), 1600);
    EXPECT_TRUE(screen.FillsWindow());
    EXPECT_EQ(screen.GetArea(), (engine::ScreenArea{0, 0, 1600, 900}));
}

}  // namespace
