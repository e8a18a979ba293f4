// The maths of quorrand-measure-heard: where a song lies in a recording of the game's
// output, where each note's effect sound lies against the beat it was charted on, and
// the figures of those offsets. Everything works on mono float signals; the recording's
// rate is the time base.
#pragma once

#include <cstddef>
#include <vector>

namespace HeardMeasure {

struct Signal {
    std::vector<float> samples;  // mono
    int rate = 0;
};

// Linear interpolation to another rate (the music and the effect clip are stored at their
// own rates; the recording is at the device's).
Signal Resample(const Signal& in, int rate);

// Interleaved frames folded to mono by averaging the channels.
Signal ToMono(const float* interleaved, size_t frames, int channels, int rate);

// Where the music's sample 0 lies in the recording, in recording samples (fractional),
// measured over one stretch of the song, and how well the two match there.
struct Lag {
    double songSeconds = 0.0;  // middle of the stretch measured
    double samples = 0.0;
    double gain = 0.0;   // the music's level in the recording (least squares)
    double score = 0.0;  // normalized correlation at the lag, 1 for a perfect copy
};

struct Alignment {
    bool found = false;
    Lag start;                  // from the song's opening
    std::vector<Lag> segments;  // one per stretch over the whole song
    // How far the stretches' lags spread, in milliseconds: the music itself slipping
    // against the recording's clock (a pause, a device stall, a clock running off).
    double driftMs = 0.0;
};

// Finds the music in the recording: a coarse pass on 5 ms envelopes over every lag, then a
// sample-level pass around it, then the same per segmentSeconds stretch of the song. Both
// signals at the same rate.
Alignment AlignMusic(const Signal& recording, const Signal& music, double segmentSeconds = 5.0);

// The alignment's lag at a point of the song, interpolated between the stretches.
double LagAt(const Alignment& alignment, double songSeconds);

// The recording less the aligned music at its level in each stretch.
std::vector<float> SubtractMusic(const Signal& recording, const Signal& music, const Alignment& alignment);

// The best match of the clip's opening in residual within [from, to) (recording samples):
// its start (fractional) and normalized correlation. score 0 when nothing is there.
struct Match {
    double at = 0.0;
    double score = 0.0;
};
Match FindClip(const std::vector<float>& residual, int rate, const std::vector<float>& clip, long long from,
               long long to);

// The offsets found: each charted note (seconds in the song) is looked for within
// +-windowSeconds of where it should be heard; a match above minScore counts.
struct Offsets {
    int charted = 0;
    std::vector<double> noteSeconds;   // the charted times of the notes found
    std::vector<double> offsetsMs;     // effect start in the song's timeline - charted time
    std::vector<double> startSamples;  // effect start in the recording
};
Offsets MatchNotes(const std::vector<float>& residual, int rate, const std::vector<float>& clip,
                   const Alignment& alignment, const std::vector<double>& noteSeconds, double windowSeconds,
                   double minScore);

struct Figures {
    int found = 0;
    double meanMs = 0.0, sdMs = 0.0, p5Ms = 0.0, p95Ms = 0.0;
    double trendMsPerMinute = 0.0;  // least-squares slope of the offset over the song
};
Figures Summarize(const Offsets& offsets);

}  // namespace HeardMeasure
