// The screenshots a window run takes: one picture, or a burst of COUNT numbered pictures
// at FIRST + k * STEP seconds of the game clock, asked for one a frame on the first frame
// at or after each moment; malformed bursts are refused on the command line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CommandLine.h"
#include "common/ScreenshotPlan.h"

namespace {

// Runs frames at the given times and records which file each frame asked for.
std::vector<std::pair<double, std::string>> Frames(app::ScreenshotPlan& plan, const std::vector<double>& times) {
    std::vector<std::pair<double, std::string>> asked;
    for (double t : times)
        if (const app::ScreenshotPlan::Shot* shot = plan.Due(t)) asked.emplace_back(t, shot->file);
    return asked;
}

std::vector<double> Steady(double from, double to, double frame) {
    std::vector<double> times;
    for (int i = 0; from + i * frame <= to + 1e-9; ++i) times.push_back(from + i * frame);
    return times;
}

app::Options Parsed(std::vector<std::string> args) {
    const app::ParseResult r = app::ParseCommandLine(args);
    EXPECT_EQ(r.error, "");
    return r.options;
}

TEST(ScreenshotPlan, ABurstAsksForEachNumberedPictureOnTheFirstFrameAtOrAfterItsMoment) {
    const app::Options o = Parsed({"--screenshot", "out/note.png", "--screenshot-burst", "10:4:0.05"});
    ASSERT_TRUE(o.screenshotBurst.has_value());
    app::ScreenshotPlan plan(o);
    ASSERT_EQ(plan.Shots().size(), 4u);
    // 60 frames a second from 9.9 s: the moments 10.00, 10.05, 10.10 and 10.15 fall on
    // frames 6, 9, 12 and 15 after the start (10.05 is the frame at 10.05 itself).
    const auto asked = Frames(plan, Steady(9.9, 10.5, 1.0 / 60.0));
    const std::vector<std::string> files = {"out/note-01.png", "out/note-02.png", "out/note-03.png",
                                            "out/note-04.png"};
    ASSERT_EQ(asked.size(), files.size());
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(asked[k].second, files[k]);
        const double moment = 10.0 + 0.05 * k;
        EXPECT_GE(asked[k].first, moment - 1e-9) << "taken before its moment";
        EXPECT_LT(asked[k].first, moment + 1.0 / 60.0) << "not on the first frame after its moment";
    }
    EXPECT_TRUE(plan.AskedUpTo(1e9));
}

TEST(ScreenshotPlan, FramesLongerThanTheStepStillGiveEveryPictureOneAFrame) {
    app::ScreenshotPlan plan(Parsed({"--screenshot", "b.png", "--screenshot-burst", "1:3:0.05"}));
    // One frame lasts 0.2 s: every moment has passed by the frame at 1.2 s.
    EXPECT_TRUE(Frames(plan, {0.0, 0.8}).empty());
    EXPECT_FALSE(plan.AskedUpTo(1.1)) << "the quit must wait for the burst";
    const auto asked = Frames(plan, {1.2, 1.4, 1.6, 1.8});
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(1.2, std::string("b-01.png")));
    EXPECT_EQ(asked[1], std::make_pair(1.4, std::string("b-02.png")));
    EXPECT_EQ(asked[2], std::make_pair(1.6, std::string("b-03.png")));
    EXPECT_TRUE(plan.AskedUpTo(1.1));
}

TEST(ScreenshotPlan, ABurstOnTheSongsClockBeginsWhenARunsClockReachesItsFirstMoment) {
    const app::Options o = Parsed({"--screenshot", "hit.png", "--screenshot-burst-song", "8:3:0.05"});
    ASSERT_TRUE(o.screenshotBurst.has_value());
    EXPECT_TRUE(o.screenshotBurst->onSongClock);
    app::ScreenshotPlan plan(o);
    // Before a run, and in a run whose clock is short of 8 s, nothing is due, however late
    // it is after the start, and a quit need not wait for it.
    EXPECT_EQ(plan.Due(20.0, 9.0, false), nullptr);
    EXPECT_EQ(plan.Due(20.5, 7.99, true), nullptr);
    EXPECT_TRUE(plan.AskedUpTo(20.5));
    // The clock reaches 8 s at 21 s after the start: the burst begins there and goes on in
    // game time, also once the run's clock has stopped (a fail).
    const app::ScreenshotPlan::Shot* first = plan.Due(21.0, 8.0, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->file, "hit-01.png");
    EXPECT_FALSE(plan.AskedUpTo(21.0)) << "a begun burst is waited for whole";
    EXPECT_EQ(plan.Due(21.03, 0.0, false), nullptr);
    const app::ScreenshotPlan::Shot* second = plan.Due(21.05, 0.0, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->file, "hit-02.png");
    EXPECT_DOUBLE_EQ(second->at, 21.05);
    ASSERT_NE(plan.Due(21.2, 0.0, false), nullptr);
    EXPECT_EQ(plan.Due(30.0, 0.0, false), nullptr);
    EXPECT_TRUE(plan.AskedUpTo(21.0));
}

TEST(ScreenshotPlan, OnePictureKeepsItsFileAndMoment) {
    app::ScreenshotPlan plan(Parsed({"--screenshot", "s.png", "--screenshot-at", "2.5"}));
    EXPECT_TRUE(plan.AskedUpTo(2.4));
    EXPECT_FALSE(plan.AskedUpTo(2.5));
    const auto asked = Frames(plan, {2.0, 2.5, 3.0});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(2.5, std::string("s.png")));
    EXPECT_TRUE(app::ScreenshotPlan(app::Options{}).Shots().empty());
}

TEST(ScreenshotPlan, NumbersGoBeforeTheExtensionOfTheFilesName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"note.png", "note-07.png"},           {"out/run.v2/gold.png", "out/run.v2/gold-07.png"},
        {"out.d/finish", "out.d/finish-07"},   {"shots/.png", "shots/.png-07"},
        {"hit", "hit-07"},
    };
    for (const auto& [file, numbered] : cases) EXPECT_EQ(app::ScreenshotPlan::NumberedFile(file, 7), numbered);
    EXPECT_EQ(app::ScreenshotPlan::NumberedFile("a.png", 120), "a-120.png");
}

TEST(ScreenshotPlan, MalformedOrConflictingBurstsAreUsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot", "s.png", "--screenshot-burst"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:20"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:20:0.05:3"},
        {"--screenshot", "s.png", "--screenshot-burst", "1::0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "-1:20:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:0:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:2.5:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:20:0"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:20:-0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "soon:20:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:5000:0.05"},
        {"--screenshot-burst", "1:20:0.05"},
        {"--screenshot", "s.png", "--screenshot-at", "2", "--screenshot-burst", "1:20:0.05"},
        {"--headless", "--screenshot", "s.png", "--screenshot-burst", "1:20:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst-song", "1:20"},
        {"--screenshot-burst-song", "1:20:0.05"},
        {"--screenshot", "s.png", "--screenshot-burst", "1:20:0.05", "--screenshot-burst-song", "1:20:0.05"},
    };
    for (const auto& args : bad) {
        const app::ParseResult r = app::ParseCommandLine(args);
        EXPECT_NE(r.error, "") << args.back();
    }
    const app::Options o = Parsed({"--screenshot", "s.png", "--screenshot-burst", "12.5:20:0.05"});
    ASSERT_TRUE(o.screenshotBurst.has_value());
    EXPECT_DOUBLE_EQ(o.screenshotBurst->first, 12.5);
    EXPECT_EQ(o.screenshotBurst->count, 20);
    EXPECT_DOUBLE_EQ(o.screenshotBurst->step, 0.05);
}

}  // namespace
