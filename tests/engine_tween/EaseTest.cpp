// Easing curves: exact ends, and known values of the standard curves in between.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast needs the curve values to run without gaps from 0 to kEaseCount - 1.
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // The ends are compared exactly, so a curve whose formula leaves a rounding error at 0 or
        // 1 fails here, as does one that extrapolates outside the range.
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << "curve " << i;
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << "curve " << i;
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << "curve " << i << " clamps below";
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << "curve " << i << " clamps above";
    }
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchesTheStandardCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
}

// InOutQuad and InOutCubic are sampled on both halves, since each half has its own formula:
// InOutQuad gives 2 * 0.25 * 0.25 = 0.125 and 1 - 2 * 0.25 * 0.25 = 0.875. Back and elastic curves
// may leave the 0 to 1 range between their ends, hence -0.0877 and 1.0877. OutBounce at 0.2 is
// still on its first arc, 7.5625 * 0.04 = 0.3025.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 0.292893f},
                      EaseCase{Ease::OutSine, 0.5f, 0.707107f}, EaseCase{Ease::InOutSine, 0.25f, 0.146447f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.866025f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}));

// Turning an in curve half a turn about the centre gives its out curve: InQuad at 0.1 is 0.01, and
// 1 minus OutQuad at 0.9 is 1 - 0.99.
TEST(Ease, InAndOutCurvesMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},      {Ease::InQuad, Ease::OutQuad}, {Ease::InCubic, Ease::OutCubic},
        {Ease::InBack, Ease::OutBack},      {Ease::InExpo, Ease::OutExpo}, {Ease::InBounce, Ease::OutBounce},
        {Ease::InElastic, Ease::OutElastic}};
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.35f, 0.6f, 0.9f})
            EXPECT_NEAR(EvaluateEase(in, t), 1.0f - EvaluateEase(out, 1.0f - t), 1e-4f)
                << static_cast<int>(in) << " at " << t;
}

}  // namespace
