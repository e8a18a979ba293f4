// The shared command line: values parsed, malformed ones refused with a reason.
#include <gtest/gtest.h>

#include "common/CommandLine.h"

namespace {

TEST(CommandLine, ParsesEveryOption) {
    auto r = app::ParseCommandLine({"--headless", "--frames", "90", "--fps", "30", "--seed", "7", "--content", "c",
                                    "--data-dir", "d", "--assets", "a"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 90);
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.contentDir, "c");
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.assetsDir, "a");
    // The seed is optional, so a run without --seed can be told from one that asked for seed 0.
    EXPECT_FALSE(app::ParseCommandLine({}).options.seed.has_value());
}

TEST(CommandLine, RefusesMalformedInput) {
    // The cases cover a missing value, a negative count, digits followed by a letter (12x), a
    // frame rate of zero or far too high, a seed that is negative or no number, and an unknown
    // option.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--fps", "0"},  {"--fps", "5000"},
        {"--seed", "-3"}, {"--seed", "abc"}, {"--what"},       {"--content"},
    };
    for (auto& args : bad) EXPECT_NE(app::ParseCommandLine(args).error, "") << args[0];
}

TEST(CommandLine, ParsesTheWindowsOptions) {
    auto r = app::ParseCommandLine({"--window", "720x1280", "--fullscreen", "--autoplay", "--screenshot", "s.png",
                                    "--screenshot-at", "2.5", "--quit-after", "4", "--render-scale", "0.75"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(r.options.screenshotAt, 2.5);
    // quitAfter and renderScale are optionals, so these comparisons fail on an empty one too. 4.0
    // and 0.75 have exact binary forms, so plain equality is enough.
    EXPECT_EQ(r.options.quitAfter, 4.0);
    EXPECT_EQ(r.options.renderScale, 0.75f);
    const app::Options defaults = app::ParseCommandLine({}).options;
    EXPECT_EQ(defaults.windowWidth, 0);  // not given: the remembered or default window
    EXPECT_EQ(defaults.windowHeight, 0);
    // Headless, a window's size shapes the virtual screen.
    const app::ParseResult headless = app::ParseCommandLine({"--headless", "--window", "1280x720"});
    // --window goes together with --headless, unlike --fullscreen, --autoplay, --steer and
    // --render-scale, whose pairings with it are refused in the next test.
    EXPECT_EQ(headless.error, "");
    EXPECT_EQ(headless.options.windowWidth, 1280);
    EXPECT_FALSE(defaults.quitAfter.has_value());
    EXPECT_FALSE(defaults.renderScale.has_value()) << "automatic unless asked";
    EXPECT_EQ(app::ParseCommandLine({"--steer", "lanes.txt"}).options.steerFile, "lanes.txt");
}

TEST(CommandLine, RefusesMalformedOrConflictingWindowOptions) {
    // Some entries are malformed alone, such as 720x1280x3 with a third number. Others are well
    // formed but lack a partner, like --screenshot-at without --screenshot, or conflict, like
    // --autoplay with --steer. --headless comes second in one pair, so the conflict must be found
    // in either order. With 0.75 accepted above, 0.4 and 1.01 test both ends of the render scale's
    // range.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "720"},       {"--window", "720x"},        {"--window", "x1280"},
        {"--window", "10x10"},     {"--window", "720x1280x3"},  {"--screenshot-at", "1"},
        {"--screenshot", "s.png", "--screenshot-at", "-1"},     {"--quit-after", "soon"},
        {"--headless", "--autoplay"}, {"--fullscreen", "--headless"},
        {"--render-scale", "0.4"}, {"--render-scale", "1.01"}, {"--render-scale", "half"}, {"--render-scale"},
        {"--headless", "--render-scale", "0.5"},
        {"--steer"}, {"--headless", "--steer", "s.txt"}, {"--autoplay", "--steer", "s.txt"},
    };
    // Several cases begin with the same option, so the failure message prints the last argument as
    // well as the first.
    for (auto& args : bad) EXPECT_NE(app::ParseCommandLine(args).error, "") << args[0] << " " << args.back();
}

}  // namespace
