/*
 * Generates charts from analysed synthetic songs and checks them at two depths. The lighter tests
 * read the chart's JSON back through the game's own table parser and compare the rows with the
 * counts the generator reports, with gentler or harder versions of the same song, or with the tune
 * the notes should follow. The autoplay test goes further: it writes chart, audio and tempo into a
 * copy of the game's content and plays the level to its end. The generator takes the analysis by
 * pointer, so the song or analysis has to stay alive through the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/OggVorbisWriter.h"
#include "content/MusicScore.h"
#include "content/TableParser.h"
#include "foundation/GlobalEnum.h"
#include "import/ChartGenerator.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "support/SyntheticSong.h"

namespace {

using CarGame::ChartRequest;
using CarGame::GeneratedChart;
using CarGame::ImportDifficulty;
using CarGame::MusicScore;
using Kind = CarGame::GlobalEnum::NoteType;

// A chart that doesn't parse records a failure but still returns an empty vector, so the test goes
// on. Callers that use back() must assert that the rows aren't empty first.
std::vector<MusicScore> Parse(const GeneratedChart& chart) {
    std::string error;
    auto rows = CarGame::TableParser::TryParse<MusicScore>(chart.json, error);
    EXPECT_TRUE(rows.has_value()) << error;
    return rows.value_or(std::vector<MusicScore>{});
}

struct Song {
    std::vector<float> samples;
    music_analysis::Analysis analysis;
    // The samples are built in the initializer list, so they are complete when the body analyses
    // them. They are kept afterwards because the autoplay test encodes them as the level's music.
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
        // IDs count from 1 without gaps, in the order of the rows. Times may repeat, as several
        // props can share a moment, but must not go back.
        EXPECT_EQ(rows[i].ID, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(rows[i].st, rows[i - 1].st);
        }
        EXPECT_GE(rows[i].l, 1);
        EXPECT_LE(rows[i].l, 5);
        ++kinds[rows[i].t];
    }
    // Looking up a kind that never occurred adds it with a count of 0, so a missing kind fails
    // here under its own number.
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

namespace {

// How far the path of notes moves across the road over the whole chart.
int LaneTravel(const std::vector<MusicScore>& rows) {
    // Starts from lane 3, the middle of the five. Notes in lanes 3, 5 and 2 give 0 + 2 + 3 = 5;
    // rows of other kinds don't count.
    int travel = 0, lane = 3;
    for (const MusicScore& r : rows)
        if (r.t == static_cast<int>(Kind::CommonNote)) {
            travel += std::abs(r.l - lane);
            lane = r.l;
        }
    return travel;
}

}  // namespace

TEST(ChartGenerator, EachSimplifyStepIsGentler) {
    const Song song(150, 60);
    for (ImportDifficulty difficulty :
         {ImportDifficulty::Easy, ImportDifficulty::Normal, ImportDifficulty::Hard}) {
        GeneratedChart prev = CarGame::GenerateChart({&song.analysis, difficulty, {}, 0});
        int prevTravel = LaneTravel(Parse(prev));
        // Kept apart because prev is replaced at each step, and the last check needs the
        // unsimplified chart.
        const GeneratedChart first = prev;
        for (int step = 1; step <= 6; ++step) {
            const GeneratedChart next = CarGame::GenerateChart({&song.analysis, difficulty, {}, step});
            const int travel = LaneTravel(Parse(next));
            // Neighbouring steps may be equal, since a step can find nothing left to take away.
            // The checks after the loop are the strict ones: by step 6 there are no obstacles, and
            // the lane travel is truly smaller than at step 0.
            EXPECT_LE(next.obstacles, prev.obstacles) << "step " << step;
            EXPECT_LE(next.notes, prev.notes) << "step " << step;
            EXPECT_LE(travel, prevTravel) << "step " << step;
            EXPECT_EQ(next.cups, 3);
            prev = next;
            prevTravel = travel;
        }
        EXPECT_EQ(prev.obstacles, 0);
        EXPECT_LT(prevTravel, LaneTravel(Parse(first)));
    }
    // Harder charts are denser.
    const GeneratedChart easy = CarGame::GenerateChart({&song.analysis, ImportDifficulty::Easy, {}});
    const GeneratedChart hard = CarGame::GenerateChart({&song.analysis, ImportDifficulty::Hard, {}});
    EXPECT_LT(easy.notes, hard.notes);
    EXPECT_LT(easy.obstacles, hard.obstacles);
}

TEST(ChartGenerator, SilenceStillGivesAPlayableChart) {
    // The analysis is filled in by hand with a length and the silent flag alone, so the generator
    // has no beats or melody to work from. The last row must still fall within the 30 s, that is
    // 30000 ms.
    music_analysis::Analysis silent;
    silent.duration = 30;
    silent.silent = true;
    const GeneratedChart chart = CarGame::GenerateChart({&silent, ImportDifficulty::Normal, {}});
    const std::vector<MusicScore> rows = Parse(chart);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(chart.cups, 3);
    EXPECT_EQ(chart.obstacles, 0) << "nothing to dodge in a chart of no music";
    EXPECT_LE(rows.back().st, 30000);
}

// A generated chart of a synthetic song, played by the runner's autopilot through the
// real game: it completes without losing a heart and collects every note.
struct AutoplayCase {
    double bpm;
    ImportDifficulty difficulty;
};

class GeneratedChartAutoplay : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(GeneratedChartAutoplay, CompletesWithoutLosingAHeart) {
    const AutoplayCase c = GetParam();
    const Song song(c.bpm, 60);
    const GeneratedChart chart = CarGame::GenerateChart({&song.analysis, c.difficulty, {}});
    sim::TempFolder folder("quorrand-generated-autoplay");
    const sim::fs::path content = folder.path / "content";
    // The level is changed in a copy, so the shared content stays as it was for other tests.
    sim::fs::copy(sim::kShare / "content", content, sim::fs::copy_options::recursive);
    // The stream is a temporary, closed at the end of the statement, so the chart is on disk
    // before the session below opens the content.
    std::ofstream(content / "charts" / "1.json", std::ios::trunc) << chart.json;
    ASSERT_TRUE(tools::WriteBytes(content / "audio" / "1.ogg",
                                  tools::EncodeOggVorbis(song.samples, 1, test_audio::kRate, 0.2f)));
    nlohmann::json songs = nlohmann::json::parse(std::ifstream(content / "songs.json"));
    songs[0]["bpm"] = song.analysis.bpm;  // the road's speed follows the song's tempo
    std::ofstream(content / "songs.json", std::ios::trunc) << songs.dump();

    sim::SimSession s(folder.path / "data", content);
    sim::SimOptions options;
    options.autoplay = true;
    sim::LevelRunner runner(s.host, *s.root, s.ads.get(), options, nullptr);
    // Settled says only that the run came to an end; whether the level was completed is read from
    // the report.
    ASSERT_EQ(runner.Run(), sim::LevelRunner::Outcome::Settled) << runner.Message();
    const sim::RunReport& r = runner.Report();
    EXPECT_EQ(r.result, "completed");
    EXPECT_EQ(r.revives, 0);
    EXPECT_EQ(r.hearts, 1) << "no obstacle hit";
    EXPECT_EQ(r.notes, chart.notes) << "every note within reach";
    EXPECT_EQ(r.stars, 3);
}

INSTANTIATE_TEST_SUITE_P(TempiAndDifficulties, GeneratedChartAutoplay,
                         ::testing::Values(AutoplayCase{92, ImportDifficulty::Easy},
                                           AutoplayCase{124, ImportDifficulty::Normal},
                                           AutoplayCase{174, ImportDifficulty::Hard}));

TEST(ChartGenerator, LanesFollowTheMelodysContour) {
    // A tune climbing an octave and back, one note a beat (0.6 s): the notes climb across
    // the road and come back, at most two lanes from one to the next.
    const double seconds = 40;
    const test_audio::Beats beats = test_audio::Beats::Steady(100, seconds);
    const std::vector<float> tune = test_audio::Tones(beats, seconds);
    const music_analysis::Analysis a = music_analysis::Analyze(tune.data(), tune.size(), test_audio::kRate);
    const std::vector<MusicScore> rows = Parse(CarGame::GenerateChart({&a, ImportDifficulty::Easy, {}}));
    // Semitones above the lowest note, one entry a beat, repeating after 14 beats. The table must
    // match the tune that Tones plays, because a note's pitch is looked up by its beat's index
    // alone.
    static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
    int low = 0, high = 0, lowCount = 0, highCount = 0, prevLane = 3;
    for (const MusicScore& r : rows) {
        if (r.t != static_cast<int>(Kind::CommonNote) || r.y != 0) continue;
        // Finds the first beat no earlier than 30 ms before the row; the next line drops the row
        // if that beat is more than 30 ms after it. With beats at 600 and 1200 ms, a row at 1210
        // matches 1200, while a row at 900 also stops at 1200 but is 300 ms off and is skipped.
        std::size_t k = 0;
        while (k + 1 < beats.times.size() && beats.times[k] * 1000 < r.st - 30) ++k;
        if (std::abs(beats.times[k] * 1000 - r.st) > 30) continue;
        EXPECT_LE(std::abs(r.l - prevLane), 2) << "at " << r.st;
        prevLane = r.l;
        if (kSteps[k % 14] <= 2) {
            low += r.l;
            ++lowCount;
        }
        if (kSteps[k % 14] >= 11) {
            high += r.l;
            ++highCount;
        }
    }
    // Guards the averages below against dividing by zero or resting on a few notes. 40 s hold
    // about 66 beats, more than four rounds of the tune, with three low and three high beats in
    // each.
    ASSERT_GT(lowCount, 5);
    ASSERT_GT(highCount, 5);
    EXPECT_LE(double(low) / lowCount, 2.0) << "the low notes on the left";
    EXPECT_GE(double(high) / highCount, 4.0) << "the high notes on the right";
}
