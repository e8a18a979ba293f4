// The runner's soak through the real game: songs back to back, left by the settlement's
// next-song button and, every second time, by its home button and the next song's entry;
// the loss of focus after each song writes that song's progress, and a save that fails
// is counted and said while the songs go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/FileSystem.h"
#include "progress/PlayerDataMgr.h"
#include "sim/SimSession.h"
#include "sim/Soak.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;

struct SoakFlow : ::testing::Test {
    TempFolder folder{"quorrand-sim-soak"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    void SetUp() override {
        WriteContentWithChart(content, MiddleLaneChart({1500, 2500}, 3500));
        for (const char* chart : {"2.json", "3.json"})
            std::ofstream(content / "charts" / chart, std::ios::trunc) << MiddleLaneChart({1500, 2500}, 3500).dump();
    }
    static SimOptions Songs(int count) {
        SimOptions o;
        o.autoplay = true;
        o.maxSongs = count;
        o.maxSeconds = 120.0;
        return o;
    }
};

TEST_F(SoakFlow, SongsFollowEachOtherAndEachFocusLossSavesThatSong) {
    SimSession s(data, content);
    std::vector<nlohmann::json> lines;
    std::vector<nlohmann::json> savedGames;  // the save file's game count as each line is written
    Soak soak(s.host, *s.root, s.ads.get(), Songs(4), nullptr, [&](const std::string& line) {
        lines.push_back(nlohmann::json::parse(line));
        savedGames.push_back(ReadSave(data)["totalGameCounts"]);
    });
    ASSERT_EQ(soak.Run(), Outcome::Settled) << soak.Message();

    // 1 to 2 by the next-song button, 2 to 3 from home (the entry after 2), 3 to 1 by the
    // button (no song after the last level: the list starts over).
    std::vector<int> songs, saves;
    for (const nlohmann::json& line : lines) {
        songs.push_back(line["song"]);
        saves.push_back(line["saves"]);
        EXPECT_EQ(line["result"], "completed") << line.dump();
        EXPECT_EQ(line["save"], "ok") << line.dump();
        EXPECT_GT(line["rss_kb"].get<long long>(), 0);
        EXPECT_GT(line["open_files"].get<int>(), 0);
    }
    EXPECT_EQ(songs, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(saves, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(savedGames, (std::vector<nlohmann::json>{1, 2, 3, 4}))
        << "each song is on disk before the next";

    const SoakSummary& summary = soak.Summary();
    EXPECT_EQ(summary.stopped, "songs");
    EXPECT_EQ(summary.songs, 4);
    EXPECT_EQ(summary.completed, 4);
    EXPECT_EQ(summary.saves, 4);
    EXPECT_EQ(summary.saveFailures, 0);
    EXPECT_TRUE(summary.GrowthKbPerHour().has_value());
    const nlohmann::json parsed = nlohmann::json::parse(summary.ToJson());
    EXPECT_EQ(parsed["soak"], "summary");
    EXPECT_EQ(parsed["rss_first_song_kb"], lines.front()["rss_kb"]);
    EXPECT_EQ(parsed["rss_halfway_kb"], lines[1]["rss_kb"]) << "of four songs, the second is halfway";
    EXPECT_TRUE(parsed["rss_growth_second_half_kb_per_hour"].is_number());
}

TEST_F(SoakFlow, AFullDiskIsCountedAndSaidWhileTheSongsGoOn) {
    SimSession s(data, content);
    std::vector<nlohmann::json> lines;
    {
        engine::FileSystemFaults full;
        full.failWriteAfterBytes = 0;
        engine::FileSystem::ScopedFaults scoped(full);
        Soak soak(s.host, *s.root, s.ads.get(), Songs(2), nullptr,
                  [&](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
        ASSERT_EQ(soak.Run(), Outcome::Settled) << soak.Message();
        ASSERT_EQ(lines.size(), 2u);
        for (const nlohmann::json& line : lines) {
            EXPECT_EQ(line["save"], "disk full");
            EXPECT_EQ(line["saves"], 0);
        }
        EXPECT_EQ(soak.Summary().saveFailures, 2);
        EXPECT_EQ(soak.Summary().lastSaveFailure, "disk full");
        EXPECT_FALSE(fs::exists(data / "QuorrandGame.json"));
    }
    // Space is back: the quit writes both songs.
    s.host.Quit();
    EXPECT_EQ(ReadSave(data)["totalGameCounts"], 2);
}

}  // namespace
}  // namespace sim
