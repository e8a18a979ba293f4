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
    EXPECT_FALSE(app::ParseCommandLine({}).options.seed.has_value());
}

TEST(CommandLine, RefusesMalformedInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--fps", "0"},  {"--fps", "5000"},
        {"--seed", "-3"}, {"--seed", "abc"}, {"--what"},       {"--content"},
    };
    for (auto& args : bad) EXPECT_NE(app::ParseCommandLine(args).error, "") << args[0];
}

}  // namespace
