// Renders a composed song to mono samples: drum hits from noise and swept sines, tones
// from band-limited oscillators through a resonant low-pass filter, an echo on the lead.
#pragma once

#include <vector>

#include "make_content/Score.h"
#include "make_content/SongPlan.h"

namespace composer {

class Synth {
public:
    Synth(int rate, const SongPlan& plan);

    // The whole song, peak-limited into [-1, 1].
    std::vector<float> Render(const Score& score);

private:
    struct Timbre {
        int wave;             // 0 sine-ish flute, 1 saw, 2 square, 3 triangle
        int voices;           // detuned copies
        double detuneCents;
        double cutoff;        // Hz
        double cutoffSweep;   // Hz added at the note start, decaying
        double sweepDecay;    // seconds
        double resonance;     // 0.5 gentle to 4 sharp
        double attack, release;
        double decay, sustain;  // decay to the sustain level
        double vibrato;       // semitones
    };

    void AddDrum(std::vector<float>& bus, const DrumHit& hit);
    void AddTone(std::vector<float>& bus, const Tone& tone, const Timbre& timbre);
    Timbre TimbreOf(Voice voice) const;
    float Noise();

    int m_Rate;
    const SongPlan& m_Plan;
    unsigned m_Noise = 22222u;
};

}  // namespace composer
