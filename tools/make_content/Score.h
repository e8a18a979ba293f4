// A composed song as timed events: what the synthesiser plays and the moments of music
// the chart follows.
#pragma once

#include <vector>

#include "make_content/SongPlan.h"

namespace composer {

enum class Drum { Kick, Snare, Hat, OpenHat };
enum class Voice { Bass, Pad, Lead };

struct DrumHit {
    double time;  // seconds
    Drum drum;
    float gain;
};

struct Tone {
    double time;    // seconds
    double length;  // seconds until release
    int midi;
    Voice voice;
    float gain;
};

// A lead note as the chart sees it: its moment and the lane its pitch maps to.
struct Cue {
    double time;
    double length;
    int lane;  // 1 to 5
};

struct Section {
    SectionKind kind;
    double start, end;  // seconds
    int firstBar, bars;
    int occurrence;  // 0 for the first section of its kind, 1 for the second, ...
};

struct Score {
    double beat = 0;    // seconds per beat
    double length = 0;  // seconds of audio
    std::vector<DrumHit> drums;
    std::vector<Tone> tones;
    std::vector<Cue> lead;         // the melody, in time order
    std::vector<int> barLane;      // lane of each bar's chord root
    std::vector<Section> sections;

    double BarStart(int bar) const { return bar * 4 * beat; }
};

// A small deterministic random source, so that every run composes the same song.
struct Rng {
    unsigned state;
    explicit Rng(unsigned seed) : state(seed ? seed : 0x9e3779b9u) {}
    unsigned Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }
    // In [-1, 1).
    float Signed() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }
};

}  // namespace composer
