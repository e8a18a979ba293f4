// The heard-timing measurement on synthetic recordings: a song and note sounds, both
// defined in continuous time and sampled at their own rates, so the recording is not the
// tool's own resampling of the song. The note sounds sit at known offsets from their
// charted times, with a known trend; a song played slightly slow in the recording shows
// that the offsets are read against the music, not against the recording's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "measure_heard/HeardMeasure.h"

namespace {

using namespace HeardMeasure;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSongSeconds = 40.0;
constexpr int kSongRate = 32000;
constexpr int kClipRate = 22050;
constexpr int kDeviceRate = 48000;

struct Random {
    std::uint64_t state;
    double Next() {  // evenly within 0..1
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

// A quarter-second beat, each with its own loudness and chord, decaying within the beat.
class Song {
public:
    Song() {
        Random r{7};
        for (Beat& b : m_Beats) {
            b.level = 0.2 + 0.3 * r.Next();
            for (double& f : b.freqs) f = 80.0 + 900.0 * r.Next();
        }
    }
    double operator()(double t) const {
        if (t < 0.0 || t >= kSongSeconds) return 0.0;
        const Beat& b = m_Beats[static_cast<size_t>(t / 0.25)];
        const double inBeat = std::fmod(t, 0.25);
        double v = 0.0;
        for (double f : b.freqs) v += std::sin(2.0 * kPi * f * t);
        return b.level * std::exp(-10.0 * inBeat) * v / 3.0;
    }

private:
    struct Beat {
        double level;
        double freqs[3];
    };
    Beat m_Beats[static_cast<size_t>(kSongSeconds * 4)];
};

double Click(double t) {
    if (t < 0.0 || t >= 0.08) return 0.0;
    return std::exp(-t / 0.012) * (std::sin(2.0 * kPi * 1800.0 * t) + 0.5 * std::sin(2.0 * kPi * 4100.0 * t));
}

Signal Sample(double (*f)(double), double seconds, int rate) {
    Signal s;
    s.rate = rate;
    for (size_t i = 0; i < static_cast<size_t>(seconds * rate); ++i)
        s.samples.push_back(static_cast<float>(f(static_cast<double>(i) / rate)));
    return s;
}

struct Case {
    const char* name;
    double slowPpm;        // the song played this much slow in the recording
    double baseMs;         // offset of the first note's sound
    double trendMsPerMin;  // and how it grows over the song
};

class HeardMeasureTest : public ::testing::TestWithParam<Case> {};

TEST_P(HeardMeasureTest, FindsTheSongTheNoteSoundsTheirOffsetsAndTheirTrend) {
    const Case c = GetParam();
    const Song song;
    const double start = 2.34567;  // seconds of menus and lead-in before the song
    const double stretch = 1.0 + c.slowPpm * 1e-6;

    std::vector<double> notes;
    for (double t = 1.0; t < kSongSeconds - 1.0; t += (notes.size() % 3 == 2 ? 0.75 : 0.5))
        notes.push_back(t);
    notes.push_back(notes[5]);  // two notes on one beat sound once

    Random r{3};
    std::vector<double> soundAt;  // recording seconds
    std::vector<double> offsetsMs;
    std::vector<double> heardNotes;
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        if (i % 10 == 9) continue;  // missed by the car: no sound
        const double offset = c.baseMs + c.trendMsPerMin * notes[i] / 60.0 + (r.Next() - 0.5) * 4.0;
        offsetsMs.push_back(offset);
        heardNotes.push_back(notes[i]);
        soundAt.push_back(start + (notes[i] + offset / 1000.0) * stretch);
    }

    Signal recording;
    recording.rate = kDeviceRate;
    const double length = start + kSongSeconds * stretch + 1.0;
    recording.samples.resize(static_cast<size_t>(length * kDeviceRate));
    for (size_t n = 0; n < recording.samples.size(); ++n) {
        const double t = static_cast<double>(n) / kDeviceRate;
        double v = 0.8 * song((t - start) / stretch);
        for (double at : soundAt)
            if (t >= at && t < at + 0.08) v += 0.3 * Click(t - at);
        recording.samples[n] = static_cast<float>(v);
    }

    Signal music;
    music.rate = kSongRate;
    for (size_t i = 0; i < static_cast<size_t>(kSongSeconds * kSongRate); ++i)
        music.samples.push_back(static_cast<float>(song(static_cast<double>(i) / kSongRate)));
    music = Resample(music, kDeviceRate);
    const Signal clip = Resample(Sample(Click, 0.08, kClipRate), kDeviceRate);

    const Alignment alignment = AlignMusic(recording, music);
    ASSERT_TRUE(alignment.found);
    // The lag is measured in the middle of a stretch of the song, where a song played slow
    // has fallen behind by then.
    const Lag& first = alignment.start;
    EXPECT_NEAR(first.samples / kDeviceRate, start + first.songSeconds * (stretch - 1.0), 0.0001);
    const double measuredOver =
        alignment.segments.back().songSeconds - alignment.segments.front().songSeconds;
    EXPECT_GT(measuredOver, kSongSeconds - 6.0);
    EXPECT_NEAR(alignment.driftMs, std::fabs(c.slowPpm) * 1e-6 * measuredOver * 1000.0, 0.3);

    const std::vector<float> residual = SubtractMusic(recording, music, alignment);
    const Offsets offsets = MatchNotes(residual, kDeviceRate, clip.samples, alignment, notes, 0.1, 0.5);
    EXPECT_EQ(offsets.charted, static_cast<int>(notes.size()) - 1);
    ASSERT_EQ(offsets.offsetsMs.size(), offsetsMs.size());
    for (size_t i = 0; i < offsetsMs.size(); ++i) {
        EXPECT_NEAR(offsets.offsetsMs[i], offsetsMs[i], 0.1) << i;
        EXPECT_NEAR(offsets.startSamples[i], soundAt[i] * kDeviceRate, 5.0) << i;
    }

    const Figures f = Summarize(offsets);
    Offsets placed;
    placed.noteSeconds = heardNotes;
    placed.offsetsMs = offsetsMs;
    const Figures truth = Summarize(placed);
    EXPECT_EQ(f.found, static_cast<int>(offsetsMs.size()));
    EXPECT_NEAR(f.meanMs, truth.meanMs, 0.05);
    EXPECT_NEAR(f.sdMs, truth.sdMs, 0.05);
    EXPECT_NEAR(f.trendMsPerMinute, c.trendMsPerMin, 0.5);
    EXPECT_LT(f.p5Ms, f.meanMs);
    EXPECT_GT(f.p95Ms, f.meanMs);
}

INSTANTIATE_TEST_SUITE_P(Recordings, HeardMeasureTest,
                         ::testing::Values(Case{"early_and_growing_late", 0.0, -25.0, 12.0},
                                           Case{"song_played_slow_with_steady_notes", 200.0, 8.0, 0.0},
                                           Case{"song_played_fast_with_notes_drifting_early", -150.0, 3.0,
                                                -6.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeardMeasureSummary, PercentilesAndTrendOfAKnownSet) {
    // Offsets 0..20 ms over 21 notes one second apart: a rise of 60 ms a minute.
    Offsets o;
    for (int i = 0; i <= 20; ++i) {
        o.noteSeconds.push_back(i);
        o.offsetsMs.push_back(i);
    }
    const Figures f = Summarize(o);
    EXPECT_DOUBLE_EQ(f.meanMs, 10.0);
    EXPECT_DOUBLE_EQ(f.p5Ms, 1.0);
    EXPECT_DOUBLE_EQ(f.p95Ms, 19.0);
    EXPECT_NEAR(f.trendMsPerMinute, 60.0, 1e-9);
    EXPECT_EQ(Summarize({}).found, 0);
}

TEST(HeardMeasureAlignment, ASilentRecordingHoldsNoSong) {
    Signal music =
        Sample([](double t) { return std::sin(2.0 * kPi * 440.0 * t) * std::exp(-std::fmod(t, 0.3) * 8.0); },
               5.0, kDeviceRate);
    Signal silence{std::vector<float>(kDeviceRate * 8, 0.0f), kDeviceRate};
    EXPECT_FALSE(AlignMusic(silence, music).found);
}

}  // namespace
