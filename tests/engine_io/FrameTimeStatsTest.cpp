// The window's frame figures: percentiles from the histogram, late and very late frames
// against each frame's own period, and frames longer than the histogram reaches.
#include <gtest/gtest.h>

#include "engine/host/FrameTimeStats.h"

namespace {

TEST(FrameTimeStats, QuantilesComeFromTheSortedFramesToTheHistogramsResolution) {
    engine::FrameTimeStats stats;
    EXPECT_EQ(stats.GetQuantileSeconds(0.5), 0.0) << "no frames yet";
    // 98 frames of 4 ms, one of 12 ms and one of 30 ms, in no order.
    for (int i = 0; i < 100; ++i) stats.Add(i == 17 ? 0.030 : i == 60 ? 0.012 : 0.004, 1.0 / 60.0);
    const double bin = engine::FrameTimeStats::kBinSeconds;
    EXPECT_NEAR(stats.GetQuantileSeconds(0.5), 0.004, bin);
    EXPECT_NEAR(stats.GetQuantileSeconds(0.98), 0.004, bin);
    EXPECT_NEAR(stats.GetQuantileSeconds(0.99), 0.012, bin);
    EXPECT_NEAR(stats.GetQuantileSeconds(1.0), 0.030, bin);
    EXPECT_NEAR(stats.GetMeanSeconds(), (98 * 0.004 + 0.012 + 0.030) / 100, 1e-12);
    EXPECT_EQ(stats.GetFrames(), 100);
    EXPECT_EQ(stats.GetLateFrames(), 1) << "only the 30 ms frame is over 16.7 ms";
    EXPECT_EQ(stats.GetVeryLateFrames(), 0);
}

TEST(FrameTimeStats, LateIsAgainstEachFramesPeriodAndLongFramesKeepTheirLength) {
    engine::FrameTimeStats stats;
    stats.Add(0.020, 1.0 / 30.0);  // within a 30 fps period
    stats.Add(0.020, 1.0 / 60.0);  // late at 60 fps
    stats.Add(0.051, 1.0 / 60.0);  // very late
    stats.Add(2.5, 1.0 / 60.0);    // a stall far past the histogram's last bin
    EXPECT_EQ(stats.GetLateFrames(), 3);
    EXPECT_EQ(stats.GetVeryLateFrames(), 2);
    EXPECT_DOUBLE_EQ(stats.GetMaxSeconds(), 2.5);
    EXPECT_DOUBLE_EQ(stats.GetQuantileSeconds(1.0), 2.5) << "the last bin answers with the longest frame";
    EXPECT_DOUBLE_EQ(stats.GetLastPeriodSeconds(), 1.0 / 60.0);
}

}  // namespace
