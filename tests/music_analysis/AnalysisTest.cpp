#include "music_analysis/Analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/SyntheticSong.h"

namespace {

using test_audio::Beats;
using test_audio::Clicks;
using test_audio::kRate;
using test_audio::Tones;
using music_analysis::Analysis;
using music_analysis::Analyze;

Analysis AnalyzeSong(const std::vector<float>& s) {
    return Analyze(s.data(), s.size(), kRate);
}

// Every true beat has a found beat within tolerance, and no more than a few beats
// are found where there is none.
void ExpectBeats(const Analysis& a, const Beats& truth, double tolerance) {
    std::size_t matched = 0;
    double worst = 0;
    for (double t : truth.times) {
        auto it = std::lower_bound(a.beats.begin(), a.beats.end(), t);
        double d = 1e9;
        if (it != a.beats.end()) d = std::min(d, *it - t);
        if (it != a.beats.begin()) d = std::min(d, t - *(it - 1));
        if (d <= tolerance) ++matched;
        worst = std::max(worst, d);
    }
    EXPECT_GE(matched, truth.times.size() - 1) << "worst beat " << worst * 1000 << " ms";
    EXPECT_LE(a.beats.size(), truth.times.size() + 1);
}

}  // namespace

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
    const double mean = 60.0 * double(beats.times.size() - 1) / (beats.times.back() - beats.times.front());
    EXPECT_NEAR(a.bpm, mean, 0.01 * mean);
    ExpectBeats(a, beats, 0.020);
}

TEST(Analysis, SilenceSaysSilent) {
    std::vector<float> quiet(static_cast<std::size_t>(5 * kRate), 0.0f);
    for (std::size_t i = 0; i < quiet.size(); i += 7) quiet[i] = 1e-5f;
    const Analysis a = AnalyzeSong(quiet);
    EXPECT_TRUE(a.silent);
    EXPECT_NEAR(a.duration, 5.0, 1e-9);
    EXPECT_EQ(a.bpm, 0);
    EXPECT_TRUE(a.beats.empty());
    EXPECT_TRUE(a.onsets.empty());
}
