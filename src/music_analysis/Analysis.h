// What a song's audio says about its rhythm and shape: the tempo and the beats, the
// onsets with their strength and melody height, the sections and the long held sounds.
// A library of its own: it knows nothing of the game, so charts of any kind can use it.
#pragma once

#include <cstddef>
#include <vector>

namespace music_analysis {

// A sound starting: seconds from the start; strength >= 0 (the song's strongest is 1);
// pitch is the melody's height at that moment, 0..1 over the song's own range.
struct Onset {
    double time;
    float strength;
    float pitch;
};

// A stretch of the song of one character; energy 0..1 over the song's sections.
struct Section {
    double start;
    double end;
    float energy;
};

// A long sound held at one pitch.
struct Sustain {
    double start;
    double end;
};

struct Analysis {
    double duration = 0;            // seconds
    double bpm = 0;                 // the mean tempo over the song, 60..200; 0 when silent
    std::vector<double> beats;      // seconds, ascending; the spacing may drift with the tempo
    std::vector<Onset> onsets;      // ascending
    std::vector<Section> sections;  // cover the whole song, in order
    std::vector<Sustain> sustains;  // ascending, not overlapping
    bool silent = false;            // nothing audible: no tempo, beats, onsets or sustains
};

// Analyses mono samples (-1..1) at sampleRate. Bad arguments (no samples, a rate out of
// 4 kHz..384 kHz) give an empty, silent analysis.
Analysis Analyze(const float* mono, std::size_t frames, int sampleRate);

}  // namespace music_analysis
