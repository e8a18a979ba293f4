/*
 * Runs the song analysis on synthetic signals whose beats, melody or loud and quiet stretches are
 * known beforehand, and compares the result with that truth. In the beat and melody tests a Beats
 * timeline is built first, rendered to samples by Clicks or Tones, and then used again as the
 * reference for what Analyze found. AnalyzeSong is the common way into the analysis, and
 * ExpectBeats is the shared comparison of beat times. The remaining tests cover near silence, very
 * short songs and the division of a long song into sections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "music_analysis/Analysis.h"
#include "support/SyntheticSong.h"

namespace {

using music_analysis::Analysis;
using music_analysis::Analyze;
using test_audio::Beats;
using test_audio::Clicks;
using test_audio::kRate;
using test_audio::Tones;

Analysis AnalyzeSong(const std::vector<float>& s) {
    return Analyze(s.data(), s.size(), kRate);
}

// Every true beat has a found beat within tolerance, and no more than a few beats
// are found where there is none.
void ExpectBeats(const Analysis& a, const Beats& truth, double tolerance) {
    std::size_t matched = 0;
    double worst = 0;
    for (double t : truth.times) {
        // Needs a.beats in ascending order. The nearest found beat is then either the first one
        // not before t or the one just ahead of that. With found beats 0.50 and 1.01 and t = 1.00,
        // the distances are 0.01 and 0.50, so d becomes 0.01.
        auto it = std::lower_bound(a.beats.begin(), a.beats.end(), t);
        // Stands for "no beat near": if nothing was found, neither neighbour exists and the true
        // beat stays unmatched.
        double d = 1e9;
        if (it != a.beats.end()) d = std::min(d, *it - t);
        if (it != a.beats.begin()) d = std::min(d, t - *(it - 1));
        if (d <= tolerance) ++matched;
        worst = std::max(worst, d);
    }
    // One true beat may be missed, for instance at an edge of the song. The timeline must not be
    // empty, because size() - 1 is unsigned.
    EXPECT_GE(matched, truth.times.size() - 1) << "worst beat " << worst * 1000 << " ms";
    // Without this upper limit, a result at double tempo would pass, since it still has a beat at
    // every true one.
    EXPECT_LE(a.beats.size(), truth.times.size() + 1);
}

}  // namespace

// The swing flag reaches only Clicks; a case with tones set ignores it.
struct TempoCase {
    double bpm;
    bool tones;
    bool swing;
};

class KnownTempo : public ::testing::TestWithParam<TempoCase> {};

TEST_P(KnownTempo, FindsTempoWithinOnePercentAndBeatsWithin20ms) {
    const TempoCase c = GetParam();
    const double seconds = 30;
    const Beats beats = Beats::Steady(c.bpm, seconds);
    const Analysis a = AnalyzeSong(c.tones ? Tones(beats, seconds) : Clicks(beats, seconds, c.swing));
    EXPECT_FALSE(a.silent);
    // One percent also rules out half and double tempo: at 174 BPM the result must lie within 1.74
    // of it, so 87 fails.
    EXPECT_NEAR(a.bpm, c.bpm, 0.01 * c.bpm);
    ExpectBeats(a, beats, 0.020);
}

INSTANTIATE_TEST_SUITE_P(ClicksTonesSwing, KnownTempo,
                         ::testing::Values(TempoCase{70, false, false}, TempoCase{100, false, false},
                                           TempoCase{128, false, false}, TempoCase{150, false, false},
                                           TempoCase{174, false, false}, TempoCase{190, false, false},
                                           TempoCase{70, true, false}, TempoCase{100, true, false},
                                           TempoCase{128, true, false}, TempoCase{150, true, false},
                                           TempoCase{174, true, false}, TempoCase{190, true, false},
                                           TempoCase{100, false, true}, TempoCase{150, false, true},
                                           TempoCase{174, false, true}));

TEST(Analysis, FollowsATempoRamp) {
    const double seconds = 40;
    const Beats beats = Beats::Ramp(120, 132, seconds);
    const Analysis a = AnalyzeSong(Clicks(beats, seconds));
    // n beats enclose n - 1 intervals, hence the minus one: 5 beats spanning 2 s give 60 * 4 / 2 =
    // 120 BPM.
    const double mean = 60.0 * double(beats.times.size() - 1) / (beats.times.back() - beats.times.front());
    EXPECT_NEAR(a.bpm, mean, 0.01 * mean);
    ExpectBeats(a, beats, 0.020);
}

TEST(Analysis, SilenceSaysSilent) {
    std::vector<float> quiet(static_cast<std::size_t>(5 * kRate), 0.0f);
    // Every seventh sample is 1e-5 of full scale, about -100 dB, so silence has to be judged by
    // level and not by looking for exact zeros.
    for (std::size_t i = 0; i < quiet.size(); i += 7) quiet[i] = 1e-5f;
    const Analysis a = AnalyzeSong(quiet);
    EXPECT_TRUE(a.silent);
    EXPECT_NEAR(a.duration, 5.0, 1e-9);
    EXPECT_EQ(a.bpm, 0);
    EXPECT_TRUE(a.beats.empty());
    EXPECT_TRUE(a.onsets.empty());
}

TEST(Analysis, ShortSongsAreOneSectionFromStartToEnd) {
    // At 120 BPM a beat lasts 0.5 s, so the shortest song holds little more than one beat period
    // and must still not count as silent.
    for (double seconds : {0.6, 3.0, 8.0, 11.0, 14.0}) {
        const std::vector<float> song = Clicks(Beats::Steady(120, seconds, 0.1), seconds);
        const Analysis a = AnalyzeSong(song);
        EXPECT_FALSE(a.silent) << seconds;
        ASSERT_EQ(a.sections.size(), 1u) << seconds;
        EXPECT_EQ(a.sections.front().start, 0.0);
        EXPECT_NEAR(a.sections.front().end, seconds, 1e-9);
    }
}

TEST(Analysis, OnsetsComeAtTheNotesWithTheMelodysHeight) {
    const double seconds = 20;
    const Beats beats = Beats::Steady(100, seconds);
    const Analysis a = AnalyzeSong(Tones(beats, seconds));
    // The melody's steps above its lowest note, as Tones plays them.
    static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
    ASSERT_EQ(a.onsets.size(), beats.times.size());
    // Both start at the far end of their range, so the limits at the bottom fail if no note of
    // that height was ever seen.
    float lowest = 1, highest = 0;
    for (std::size_t k = 0; k < beats.times.size(); ++k) {
        EXPECT_NEAR(a.onsets[k].time, beats.times[k], 0.020) << k;
        EXPECT_GE(a.onsets[k].strength, 0.0f);
        // The melody repeats every 14 notes: step 0 falls on k = 0, 14, 28 and step 12 on k = 7,
        // 21.
        if (kSteps[k % 14] == 0) lowest = std::min(lowest, a.onsets[k].pitch);
        if (kSteps[k % 14] == 12) highest = std::max(highest, a.onsets[k].pitch);
        // A step up in the tune is a step up in height (the top few share the top).
        if (k > 0 && kSteps[k % 14] > kSteps[(k - 1) % 14]) {
            if (kSteps[k % 14] < 11) {
                EXPECT_GT(a.onsets[k].pitch, a.onsets[k - 1].pitch) << k;
            } else {
                EXPECT_GE(a.onsets[k].pitch, a.onsets[k - 1].pitch) << k;
            }
        }
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST(Analysis, SectionsAtChangesOfLoudnessAndASustainOverTheHeldTone) {
    const double seconds = 90;
    const Analysis a = AnalyzeSong(test_audio::ShapedSong(120, seconds));
    // The quiet stretch runs from 40 % to 55 % of the song.
    const music_analysis::Section* quiet = nullptr;
    // Takes s by reference so that quiet points into a.sections itself; the loop below recognises
    // the quiet section by its address. The expected start is 0.4 * 90 = 36 s.
    for (const music_analysis::Section& s : a.sections)
        if (std::fabs(s.start - 0.4 * seconds) < 1.0) quiet = &s;
    ASSERT_NE(quiet, nullptr);
    EXPECT_NEAR(quiet->end, 0.55 * seconds, 1.0);
    for (const music_analysis::Section& s : a.sections) {
        if (&s != quiet) {
            EXPECT_GT(s.energy, quiet->energy + 0.3f);
        }
    }
    EXPECT_EQ(a.sections.front().start, 0.0);
    EXPECT_NEAR(a.sections.back().end, seconds, 1e-9);
    // Exact equality, with no tolerance: sections must share their borders, so that together they
    // cover the song without gap or overlap.
    for (std::size_t i = 1; i < a.sections.size(); ++i) EXPECT_EQ(a.sections[i].start, a.sections[i - 1].end);
    // The 4-second tone at 70 %, and no short note, is a sustain.
    ASSERT_EQ(a.sustains.size(), 1u);
    EXPECT_NEAR(a.sustains[0].start, 0.7 * seconds, 0.1);
    EXPECT_NEAR(a.sustains[0].end, 0.7 * seconds + 4.0, 0.1);
}
