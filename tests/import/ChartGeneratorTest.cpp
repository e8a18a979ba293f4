#include "import/ChartGenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/MusicScore.h"
#include "content/TableParser.h"
#include "foundation/GlobalEnum.h"
#include "support/SyntheticSong.h"

namespace {

using CarGame::ChartRequest;
using CarGame::GeneratedChart;
using CarGame::ImportDifficulty;
using CarGame::MusicScore;
using Kind = CarGame::GlobalEnum::NoteType;

std::vector<MusicScore> Parse(const GeneratedChart& chart) {
    std::string error;
    auto rows = CarGame::TableParser::TryParse<MusicScore>(chart.json, error);
    EXPECT_TRUE(rows.has_value()) << error;
    return rows.value_or(std::vector<MusicScore>{});
}

struct Song {
    std::vector<float> samples;
    music_analysis::Analysis analysis;
    explicit Song(double bpm, double seconds) : samples(test_audio::ShapedSong(bpm, seconds)) {
        analysis = music_analysis::Analyze(samples.data(), samples.size(), test_audio::kRate);
    }
};

}  // namespace

TEST(ChartGenerator, WritesAChartTheGameReadsWithEveryPropKind) {
    const Song song(120, 90);
    const GeneratedChart chart = CarGame::GenerateChart({&song.analysis, ImportDifficulty::Normal, {}});
    const std::vector<MusicScore> rows = Parse(chart);
    ASSERT_FALSE(rows.empty());
    std::map<int, int> kinds;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].ID, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(rows[i].st, rows[i - 1].st);
        }
        EXPECT_GE(rows[i].l, 1);
        EXPECT_LE(rows[i].l, 5);
        ++kinds[rows[i].t];
    }
    for (int kind = 0; kind <= 14; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
    EXPECT_EQ(kinds[static_cast<int>(Kind::Cup)], 3);
    EXPECT_EQ(chart.cups, 3);
    EXPECT_EQ(chart.notes, kinds[0]);
    EXPECT_EQ(chart.obstacles, kinds[1]);
    EXPECT_EQ(chart.platforms, kinds[2]);
    EXPECT_EQ(chart.gold, kinds[4]);
    EXPECT_EQ(chart.keys, kinds[14]);
    EXPECT_EQ(rows.back().t, static_cast<int>(Kind::Cup));
}
