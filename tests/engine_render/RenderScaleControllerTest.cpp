// The automatic render scale against frames whose work depends on it the way a software
// rasteriser's does: a fixed part plus a part that grows with the scene's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderScaleController.h"

namespace {

using engine::RenderScaleController;
constexpr double kPeriod = 1.0 / 60.0;

// The work of a frame at a scale, as a share of the period.
struct CostModel {
    double fixed;
    double perPixels;  // at full scale
    double At(float scale) const { return fixed + perPixels * scale * scale; }
};

// Runs seconds of frames through the controller; the scale each frame drew at.
std::vector<float> Drive(RenderScaleController& c, const CostModel& model, double seconds) {
    std::vector<float> scales;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        scales.push_back(c.GetScale());
        c.OnFrame(model.At(c.GetScale()) * kPeriod, kPeriod);
    }
    return scales;
}

TEST(RenderScaleController, SettlesWhereFramesFitAndStaysThere) {
    struct Case {
        const char* name;
        CostModel model;
        float lowest, highest;  // where it may settle
    } const cases[] = {
        {"room at full scale", {0.1, 0.3}, 1.0f, 1.0f},
        {"busy at full scale, fits lower", {0.2, 1.2}, 0.55f, 0.8f},
        {"late at full scale, fits at half", {0.3, 2.0}, 0.5f, 0.6f},
        {"never fits: the lowest scale", {1.2, 1.0}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleController controller;
        const std::vector<float> scales = Drive(controller, c.model, 120.0);
        const float settled = scales.back();
        EXPECT_GE(settled, c.lowest);
        EXPECT_LE(settled, c.highest);
        if (settled > RenderScaleController::kMinScale) {
            EXPECT_LT(c.model.At(settled), 1.0) << "settled where frames are still late";
        }
        // The last minute draws at one scale: no flicker.
        for (size_t i = scales.size() / 2; i < scales.size(); ++i)
            ASSERT_EQ(scales[i], settled) << "frame " << i;
        EXPECT_GE(controller.GetLowest(), RenderScaleController::kMinScale);
        EXPECT_LE(controller.GetHighest(), RenderScaleController::kMaxScale);
    }
}

TEST(RenderScaleController, LowersAtOnceButRaisesSlowlyWhenTheLoadChanges) {
    RenderScaleController c;
    // A heavy stretch: within the first second the scale has come down.
    Drive(c, {0.3, 1.5}, 1.0);
    EXPECT_LT(c.GetScale(), 0.85f);
    Drive(c, {0.3, 1.5}, 20.0);
    const float heavy = c.GetScale();
    // Then the scene gets light: it comes back up, a step at a time, to full scale.
    Drive(c, {0.1, 0.2}, 1.0);
    EXPECT_LE(c.GetScale(), heavy + RenderScaleController::kRaiseStep + 1e-6f)
        << "a raise waits for room to last";
    Drive(c, {0.1, 0.2}, 60.0);
    EXPECT_EQ(c.GetScale(), 1.0f);
}

TEST(RenderScaleController, OneHitchDoesNotLowerItButRepeatedLateFramesDo) {
    RenderScaleController c;
    // A window of quick frames with a single 100 ms stall (a picture decoded, a song loaded).
    for (int i = 0; i < RenderScaleController::kWindowFrames; ++i) c.OnFrame(i == 5 ? 0.1 : 0.004, kPeriod);
    EXPECT_EQ(c.GetScale(), 1.0f);
    // Quick on average, but with late frames over and over.
    for (int i = 0; i < RenderScaleController::kWindowFrames; ++i)
        c.OnFrame(i % 10 == 0 ? 0.02 : 0.004, kPeriod);
    EXPECT_LT(c.GetScale(), 1.0f);
}

TEST(RenderScaleController, ARaiseThatSoonTurnsLateWaitsLongerBeforeTheNext) {
    // Light at one scale, late at the next one up: each flicker doubles the wait.
    RenderScaleController c;
    for (int i = 0; i < 30 * 60; ++i) c.OnFrame((c.GetScale() > 0.9f ? 1.1 : 0.3) * kPeriod, kPeriod);
    // Two-second waits would make 15 flickers in a minute; doubling leaves a handful.
    EXPECT_LE(c.GetChanges(), 14);
    const int changes = c.GetChanges();
    for (int i = 0; i < 30 * 60; ++i) c.OnFrame((c.GetScale() > 0.9f ? 1.1 : 0.3) * kPeriod, kPeriod);
    EXPECT_LE(c.GetChanges() - changes, 4) << "at the longest wait, a raise every 16 s at most";
}

TEST(RenderScaleController, AFixedScaleIsClampedAndNeverMoves) {
    struct Case {
        float asked, kept;
    } const cases[] = {{0.7f, 0.7f}, {0.2f, 0.5f}, {3.0f, 1.0f}};
    for (const Case& k : cases) {
        RenderScaleController c;
        c.Fix(k.asked);
        EXPECT_TRUE(c.IsFixed());
        EXPECT_FLOAT_EQ(c.GetScale(), k.kept);
        Drive(c, {2.0, 2.0}, 5.0);
        EXPECT_FLOAT_EQ(c.GetScale(), k.kept);
        EXPECT_EQ(c.GetChanges(), 0);
    }
}

}  // namespace

// A large window starts at about a 1280 x 720 frame's pixels, on the grid, so its first
// frames are not all late; the frames then move it as ever. Only the first call counts,
// and only before frames came in.
TEST(RenderScaleController, ALargeWindowStartsBelowFullScale) {
    struct Case {
        int width, height;
        float start;
    } const cases[] = {
        {540, 1080, 1.0f},   // under the mark: full scale
        {720, 1440, 0.9f},   // 0.94 of the sides
        {1080, 2160, 0.6f},  // 0.63
        {2160, 4320, 0.5f},  // 0.31, held at the lowest
        {0, 0, 1.0f},        // no size yet
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
        RenderScaleController c;
        c.Start(k.width, k.height);
        EXPECT_FLOAT_EQ(c.GetScale(), k.start);
        EXPECT_FLOAT_EQ(c.GetLowest(), k.start);
        EXPECT_FLOAT_EQ(c.GetHighest(), k.start);
        c.Start(540, 1080);
        EXPECT_FLOAT_EQ(c.GetScale(), k.start) << "a second call changes nothing";
    }

    RenderScaleController fixed;
    fixed.Fix(0.8f);
    fixed.Start(1080, 2160);
    EXPECT_FLOAT_EQ(fixed.GetScale(), 0.8f);
    RenderScaleController running;
    running.OnFrame(0.004, kPeriod);
    running.Start(1080, 2160);
    EXPECT_FLOAT_EQ(running.GetScale(), 1.0f) << "too late once frames came in";

    // With room at the start scale, it climbs back to full scale.
    RenderScaleController roomy;
    roomy.Start(1080, 2160);
    Drive(roomy, {0.1, 0.3}, 60.0);
    EXPECT_EQ(roomy.GetScale(), 1.0f);
}
