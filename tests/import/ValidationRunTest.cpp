// The chart's validation run: the level runner plays it in a process of its own on
// scratch folders, and only a completed run without a lost heart accepts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "import/SongFiles.h"
#include "import/ValidationRun.h"

namespace {

namespace fs = std::filesystem;
using CarGame::ValidationResult;
using CarGame::ValidationRun;
using importtest::ScratchDir;

const fs::path kShare = QUORRAND_TEST_SHARE_DIR;
const std::string kRunner = (kShare / ".." / ".." / "bin" / "quorrand-sim").lexically_normal().string();

// A content folder holding built-in song 1 with the given chart (its own when empty).
fs::path SongOneWith(const ScratchDir& dir, const std::string& chart) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "charts");
    fs::create_directories(content / "audio");
    fs::copy_file(kShare / "content" / "audio" / "1.ogg", content / "audio" / "1.ogg");
    if (chart.empty())
        fs::copy_file(kShare / "content" / "charts" / "1.json", content / "charts" / "1.json");
    else
        std::ofstream(content / "charts" / "1.json") << chart;
    std::ofstream(content / "songs.json")
        << R"([{"id":1,"level":1,"name":"One","singer":"","hard":1,"tag":1,"bpm":92.0,"speed":1.0,"card_type":[1]}])";
    return content;
}

TEST(ValidationRun, APlayableChartIsCompletedAndAWallOfObstaclesIsNot) {
    ScratchDir dir;
    const fs::path content = SongOneWith(dir, "");
    const ValidationResult played = ValidationRun::Run(kRunner, content.string(), (dir / "data").string(), 1);
    EXPECT_TRUE(played.ran) << played.error;
    EXPECT_TRUE(played.completed) << played.result;
    EXPECT_EQ(played.result, "completed");
    EXPECT_GT(played.notes, 50);
    EXPECT_FALSE(fs::exists(dir / "data" / "library")) << "the run never reaches a library";

    ScratchDir wall;
    std::string rows = R"([{"ID":1,"t":0,"st":3000,"l":3})";
    for (int lane = 1; lane <= 5; ++lane)
        rows += R"(,{"ID":)" + std::to_string(lane + 1) + R"(,"t":1,"st":6000,"l":)" + std::to_string(lane) + "}";
    const fs::path blocked = SongOneWith(wall, rows + "]");
    const ValidationResult failed = ValidationRun::Run(kRunner, blocked.string(), (wall / "data").string(), 1);
    EXPECT_TRUE(failed.ran) << failed.error;
    EXPECT_FALSE(failed.completed);
    EXPECT_EQ(failed.result, "failed");
}

TEST(ValidationRun, ARunnerThatCannotStartOrReportIsSaidSo) {
    ScratchDir dir;
    const ValidationResult missing =
        ValidationRun::Run((dir / "no-such-runner").string(), (dir / "c").string(), (dir / "d").string(), 1);
    EXPECT_FALSE(missing.ran);
    EXPECT_NE(missing.error.find("could not be started"), std::string::npos) << missing.error;

    // A program that prints no report: arguments reach it one by one, never through a shell.
    const ValidationResult silent = ValidationRun::Run("/bin/echo", "; touch " + (dir / "made").string(), "$(x)", 1);
    EXPECT_FALSE(silent.ran);
    EXPECT_FALSE(fs::exists(dir / "made"));
    int status = -1;
    EXPECT_EQ(ValidationRun::RunProgram({"/bin/echo", "a b", "$(x)", "; c"}, status), "a b $(x) ; c\n");
    EXPECT_EQ(status, 0);
}

}  // namespace
