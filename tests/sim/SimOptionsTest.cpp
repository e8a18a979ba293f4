// The runner's command line and steering scripts: what other programs may pass, and
// every malformed line refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/props/PropLanes.h"
#include "sim/SimOptions.h"
#include "sim/SteerScript.h"

namespace sim {
namespace {

// The first line gives fps, revives and the time limit values other than their defaults, so a flag
// that is accepted but not stored shows up as a mismatch. It leaves out --autoplay, which is
// refused together with --steer, so that flag gets a parse of its own.
TEST(SimOptions, ParsesEveryFlag) {
    SimParseResult r = ParseSimCommandLine({"--content", "c", "--data-dir", "d", "--assets", "a", "--song", "12",
                                            "--fps", "50", "--steer", "s.txt", "--revive", "2", "--seed", "9",
                                            "--ad-ready", "--max-seconds", "30.5", "--soak", "3600", "--max-songs", "7",
                                            "--jitter", "4.5"});
    ASSERT_EQ(r.error, "");
    const SimOptions& o = r.options;
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.song, 12);
    EXPECT_EQ(o.fps, 50);
    EXPECT_EQ(o.steerFile, "s.txt");
    EXPECT_EQ(o.revives, 2);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.adReady);
    EXPECT_DOUBLE_EQ(o.maxSeconds, 30.5);
    EXPECT_EQ(o.soakSeconds, 3600.0);
    EXPECT_EQ(o.maxSongs, 7);
    // 4.5 ms is accepted because a frame at 50 fps lasts 1000 / 50 = 20 ms; the refused lines
    // below try exactly 20.
    EXPECT_DOUBLE_EQ(o.jitterMs, 4.5);
    EXPECT_FALSE(o.autoplay);

    SimParseResult defaults = ParseSimCommandLine({"--autoplay"});
    ASSERT_EQ(defaults.error, "");
    EXPECT_TRUE(defaults.options.autoplay);
    EXPECT_EQ(defaults.options.fps, 60);
    EXPECT_EQ(defaults.options.revives, 0);
    EXPECT_DOUBLE_EQ(defaults.options.maxSeconds, 900.0);
    // Song and soak are optionals, so a flag that was not given differs from any number that was.
    EXPECT_FALSE(defaults.options.song.has_value());
    EXPECT_FALSE(defaults.options.soakSeconds.has_value()) << "one song, not a soak";
}

TEST(SimOptions, RefusesMalformedLines) {
    // Numbers must be valid to their last character, so 60x fails despite its leading digits. NaN
    // compares false with everything and infinity is above 0, so a bare test for "not positive"
    // would let both through.
    const std::vector<std::vector<std::string>> lines = {
        {"--frames", "10"},           // the game's flag, not the runner's
        {"--song"},                   // no value
        {"--song", "abc"},            {"--song", "0"},       {"--fps", "0"},
        {"--fps", "60x"},             {"--revive", "-1"},    {"--seed", "-3"},
        {"--max-seconds", "0"},       {"--max-seconds", "nan"},
        {"--steer", "f", "--autoplay"},  // two ways of steering
        {"--soak", "0"},              {"--soak", "inf"},     {"--soak", "10", "--max-songs", "0"},
        {"--max-songs", "3"},         // a song count without a soak
        {"--jitter", "-1"},           {"--jitter", "x"},
        {"--fps", "50", "--jitter", "20"},  // as long as a frame
    };
    for (const auto& line : lines) {
        SimParseResult r = ParseSimCommandLine(line);
        // Only the presence of a reason is checked, and a failure prints just the first argument,
        // so lines sharing a flag look alike in the output.
        EXPECT_NE(r.error, "") << line.front();
    }
}

TEST(SteerScript, ReadsLanesPositionsAndComments) {
    SteerScript script;
    std::string error;
    // The text mixes a comment, a blank line, a CRLF ending, leading spaces and times out of
    // order; three points must remain.
    ASSERT_TRUE(SteerScript::Parse("# warm-up\n\n2000 5\r\n  1000 z=-0.9\n3000 1\n", script, error)) << error;
    ASSERT_EQ(script.Points().size(), 3u);
    float z = 99.0f;
    EXPECT_FALSE(script.TargetAt(999, z)) << "before the first moment the car is left alone";
    ASSERT_TRUE(script.TargetAt(1000, z));
    EXPECT_FLOAT_EQ(z, -0.9f);
    // A target holds until the next point without blending: at 2999 the car is still sent to lane
    // 5, set at 2000, and the last point holds from 3000 on.
    ASSERT_TRUE(script.TargetAt(2999, z));
    EXPECT_FLOAT_EQ(z, CarGame::PropLanes::GetPosZ(5)) << "points are in time order, whatever the file's order";
    ASSERT_TRUE(script.TargetAt(100000, z));
    EXPECT_FLOAT_EQ(z, CarGame::PropLanes::GetPosZ(1));
}

TEST(SteerScript, RefusesBadLinesNamingThem) {
    // Lanes 6 and 0 lie just outside the accepted 1 to 5.
    const std::vector<std::string> texts = {"100 6\n", "100 0\n", "-5 3\n", "abc 3\n", "100\n",
                                            "100 3 4\n", "100 z=\n", "100 z=left\n", "100 y=1\n"};
    for (const std::string& text : texts) {
        SteerScript script;
        std::string error;
        EXPECT_FALSE(SteerScript::Parse("# ok\n" + text, script, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    SteerScript script;
    std::string error;
    // This relies on the temporary folder holding no file of that name.
    EXPECT_FALSE(SteerScript::Load((std::filesystem::temp_directory_path() / "no-such-steer-file.txt").string(),
                                   script, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
