// The offset calibration's maths: each tap's distance to the nearest beat, and the
// median of those distances once stray taps are dropped.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "menus/OffsetCalibration.h"

namespace CarGame {
namespace {

constexpr double kFirst = 0.5, kPeriod = 0.5;

// Taps at beat i + the given distances (seconds), one per beat from the first.
std::optional<int> OffsetOf(const std::vector<double>& distances) {
    OffsetCalibration c(kFirst, kPeriod);
    for (size_t i = 0; i < distances.size(); ++i)
        c.AddTap(kFirst + static_cast<double>(i) * kPeriod + distances[i]);
    return c.OffsetMs();
}

TEST(OffsetCalibration, TheMedianOfTheKeptTapsIsTheOffset) {
    struct Case {
        const char* what;
        std::vector<double> distances;
        std::optional<int> offset;
    };
    const std::vector<double> late40(16, 0.040);
    // 40 ms late, give or take up to 12 ms.
    std::vector<double> noisy;
    for (int ms : {-9, 9, 0, -4, 4, 12, -12, 0, -1, 1, -7, 7, -2, 2, -5, 5})
        noisy.push_back(0.040 + ms / 1000.0);
    std::vector<double> strays = noisy;
    strays[2] = 0.240;   // beyond the first cut
    strays[3] = -0.120;  // within it, but far from the others
    strays[4] = 0.140;
    std::vector<double> early(16, -0.025);
    std::vector<double> scattered;
    for (int i = 0; i < 16; ++i) scattered.push_back(i % 2 == 0 ? 0.2 : -0.2);
    const Case cases[] = {
        {"every tap 40 ms late", late40, 40},
        {"40 ms late with noise", noisy, 40},
        {"stray taps either way are dropped", strays, 40},
        {"early taps give a negative offset", early, -25},
        {"on time", std::vector<double>(16, 0.0), 0},
        {"fewer kept taps than needed", std::vector<double>(7, 0.040), std::nullopt},
        {"every tap far from its beat", scattered, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OffsetOf(c.distances), c.offset) << c.what;
}

TEST(OffsetCalibration, TapsAreMeasuredFromTheNearestBeatAndStopWhenComplete) {
    OffsetCalibration c(kFirst, kPeriod);
    EXPECT_FALSE(c.AddTap(0.2)) << "more than half a beat before the first one";
    ASSERT_TRUE(c.AddTap(0.27));  // just after half a beat early: the first beat's
    EXPECT_NEAR(c.Distance(0), -0.23, 1e-9);
    ASSERT_TRUE(c.AddTap(3.02));  // the sixth beat, a little late
    EXPECT_NEAR(c.Distance(1), 0.02, 1e-9);
    ASSERT_TRUE(c.AddTap(2.97));
    EXPECT_NEAR(c.Distance(2), -0.03, 1e-9);
    for (int i = 3; i < OffsetCalibration::kTapsNeeded; ++i) ASSERT_TRUE(c.AddTap(10.0 + i * kPeriod));
    EXPECT_TRUE(c.IsComplete());
    EXPECT_FALSE(c.AddTap(20.0)) << "no tap beyond the needed ones";
    EXPECT_EQ(c.TapCount(), OffsetCalibration::kTapsNeeded);
    c.Clear();
    EXPECT_EQ(c.TapCount(), 0);
}

}  // namespace
}  // namespace CarGame
