/*
 * Turns a score into one mono signal. Render mixes each drum hit and tone into a bus for its part,
 * adds an echo to the lead, scales the buses to fixed loudness targets, then sums, limits and
 * fades them. TimbreOf picks the sound of a part from the song's plan, and AddTone shapes it with
 * detuned oscillators, a swept filter and an envelope. The noise generator's state is shared by
 * drums and tones, so the order in which they are rendered affects the samples.
 */
#include "make_content/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace composer {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament around A at 440 Hz: note 57 is twelve semitones below 69 and gives 220 Hz.
double MidiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Removes the step of a naive saw at its wrap, so high notes do not alias into noise.
double PolyBlep(double t, double dt) {
    // Just after the wrap: t becomes the fraction of one sample step since it, and the correction
    // runs from -1 up to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap: t becomes a fraction from -1 to 0, and the correction rises from 0 to
    // 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A resonant low-pass (state-variable, trapezoidal) that stays stable under fast sweeps.
struct LowPass {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
    void Set(double cutoff, double q, double rate) {
        // The cutoff is held to 0.45 of the sample rate because the tangent grows without bound
        // towards half of it. At 32000 Hz the ceiling is 14400 Hz.
        const double g = std::tan(std::numbers::pi * std::min(cutoff, rate * 0.45) / rate);
        const double k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // ic1 and ic2 carry the filter's memory from one sample to the next, so samples must be fed in
    // order and each tone needs its own filter. v1 is the band-pass value, v2 the low-pass one
    // that is returned.
    double Run(double v0) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
};

}  // namespace

// Only a reference to the plan is kept, so the plan must outlive the Synth.
Synth::Synth(int rate, const SongPlan& plan) : m_Rate(rate), m_Plan(plan) {}

// A linear congruential step that wraps at 32 bits. Fifteen middle bits give 0 to 32767, which
// maps to [-1, 1).
float Synth::Noise() {
    m_Noise = m_Noise * 1664525u + 1013904223u;
    return static_cast<float>((m_Noise >> 9) & 0x7fff) / 16384.0f - 1.0f;
}

// Values follow the field order of Timbre, where release comes before decay. The first bass is two
// saws, its cutoff falling from 300 + 1400 = 1700 Hz towards 300, with attack 0.004, release 0.05,
// decay 0.2 and sustain 0.7.
Synth::Timbre Synth::TimbreOf(Voice voice) const {
    switch (voice) {
        case Voice::Bass:
            if (m_Plan.feel == Feel::FourOnFloor) return {1, 2, 8, 300, 1400, 0.08, 2.0, 0.004, 0.05, 0.2, 0.7, 0};
            if (m_Plan.feel == Feel::Breakbeat) return {2, 1, 0, 420, 900, 0.12, 1.6, 0.004, 0.06, 0.3, 0.6, 0};
            return {3, 1, 0, 600, 400, 0.2, 0.8, 0.01, 0.08, 0.4, 0.8, 0};
        case Voice::Pad:
            if (m_Plan.feel == Feel::Backbeat) return {3, 2, 7, 1800, 0, 1, 0.7, 0.25, 0.6, 1.0, 0.9, 0};
            return {1, 3, 12, 1300, 500, 0.8, 0.9, 0.3, 0.7, 1.5, 0.8, 0};
        case Voice::Lead:
            switch (m_Plan.lead) {
                case LeadTone::Flute:
                    return {0, 1, 0, 5000, 0, 1, 0.7, 0.03, 0.15, 0.5, 0.8, 0.12};
                case LeadTone::Saw:
                    return {1, 2, 6, 2200, 2500, 0.15, 1.8, 0.01, 0.12, 0.3, 0.7, 0.1};
                case LeadTone::Square:
                    return {2, 1, 0, 2800, 1800, 0.1, 1.2, 0.005, 0.08, 0.25, 0.65, 0.08};
            }
    }
    return {};
}

void Synth::AddDrum(std::vector<float>& bus, const DrumHit& hit) {
    const size_t start = static_cast<size_t>(hit.time * m_Rate);
    // Long enough for the decays below to fade: the kick ends near exp(-3), about 5 percent, and
    // both hats near exp(-4.2), about 1.5 percent.
    const double length = hit.drum == Drum::Kick ? 0.4 : hit.drum == Drum::Snare ? 0.25 : hit.drum == Drum::Hat ? 0.06 : 0.3;
    const size_t frames = static_cast<size_t>(length * m_Rate);
    double phase = 0, hp = 0, lastNoise = 0, bodyLp = 0;
    for (size_t i = 0; i < frames && start + i < bus.size(); ++i) {
        const double t = static_cast<double>(i) / m_Rate;
        double v = 0;
        switch (hit.drum) {
            case Drum::Kick: {
                // A sine swept down from a click to the body's pitch.
                const double f = 48.0 + 110.0 * std::exp(-t * 38.0);
                // The phase is accumulated in cycles because the pitch moves from 158 Hz towards
                // 48; multiplying the current pitch by t would bend the sweep.
                phase += f / m_Rate;
                v = std::sin(kTwoPi * phase) * std::exp(-t * 7.5) * 1.1;
                if (t < 0.004) v += 0.3 * Noise() * (1 - t / 0.004);
                break;
            }
            case Drum::Snare: {
                const double n = Noise();
                // A one-pole low-pass takes the edge off the noise before it is mixed with a 185
                // Hz tone that dies faster.
                bodyLp += 0.35 * (n - bodyLp);
                phase += 185.0 / m_Rate;
                v = 0.55 * bodyLp * std::exp(-t * 16.0) + 0.4 * std::sin(kTwoPi * phase) * std::exp(-t * 30.0);
                break;
            }
            case Drum::Hat:
            case Drum::OpenHat: {
                // Noise through a first difference: only its top end is left.
                const double n = Noise();
                hp = n - lastNoise;
                lastNoise = n;
                v = 0.35 * hp * std::exp(-t * (hit.drum == Drum::Hat ? 70.0 : 14.0));
                break;
            }
        }
        bus[start + i] += static_cast<float>(v * hit.gain);
    }
}

void Synth::AddTone(std::vector<float>& bus, const Tone& tone, const Timbre& tb) {
    const size_t start = static_cast<size_t>(tone.time * m_Rate);
    // The release tail sounds after the note's length, so it is added to the frames rendered;
    // whatever passes the end of the bus is cut.
    const double total = tone.length + tb.release;
    const size_t frames = static_cast<size_t>(total * m_Rate);
    // Different starting phases keep the detuned copies from beginning in step. The array also
    // limits a timbre to four voices.
    double phases[4] = {0.0, 0.37, 0.71, 0.13};
    LowPass filter;
    const double baseHz = MidiHz(tone.midi);
    for (size_t i = 0; i < frames && start + i < bus.size(); ++i) {
        const double t = static_cast<double>(i) / m_Rate;
        // Envelope: attack, decay to sustain, release after the note's length.
        double env = t < tb.attack ? t / tb.attack : tb.sustain + (1.0 - tb.sustain) * std::exp(-(t - tb.attack) / tb.decay);
        if (t > tone.length) env *= std::max(0.0, 1.0 - (t - tone.length) / tb.release);
        // The sweep is updated every 16 samples to spare the costly exp and tan. Sample 0 is
        // included, so the filter is set before its first run.
        if (i % 16 == 0) filter.Set(tb.cutoff + tb.cutoffSweep * std::exp(-t / tb.sweepDecay), tb.resonance, m_Rate);
        // Vibrato waits a quarter of a second, then grows to full depth over a third of a second,
        // so short notes stay steady.
        const double vib = tb.vibrato > 0 && t > 0.25 ? tb.vibrato * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, (t - 0.25) * 3) : 0;
        double osc = 0;
        for (int k = 0; k < tb.voices; ++k) {
            // Spreads the copies evenly from -detuneCents to +detuneCents, in semitones: two
            // voices at 8 cents sit at -0.08 and +0.08. A single voice skips the division by
            // voices - 1.
            const double spread = tb.voices > 1 ? (2.0 * k / (tb.voices - 1) - 1.0) * tb.detuneCents / 100.0 : 0.0;
            const double dt = baseHz * std::pow(2.0, (spread + vib) / 12.0) / m_Rate;
            double& p = phases[k];
            p += dt;
            if (p >= 1.0) p -= 1.0;
            switch (tb.wave) {
                case 0:  // a round tone with a breath of its octave
                    osc += std::sin(kTwoPi * p) + 0.25 * std::sin(2 * kTwoPi * p) + 0.05 * Noise();
                    break;
                case 1:
                    osc += 2.0 * p - 1.0 - PolyBlep(p, dt);
                    break;
                case 2: {
                    // A square is one saw minus another half a cycle away: at p = 0.75 the saws
                    // are 0.5 and -0.5, giving 1; at p = 0.25 the result is -1.
                    double q = p + 0.5;
                    if (q >= 1.0) q -= 1.0;
                    osc += (2.0 * p - 1.0 - PolyBlep(p, dt)) - (2.0 * q - 1.0 - PolyBlep(q, dt));
                    break;
                }
                default:
                    osc += 4.0 * std::fabs(p - 0.5) - 1.0;
                    break;
            }
        }
        // Dividing by the voice count keeps the level from growing with the number of copies.
        bus[start + i] += static_cast<float>(filter.Run(osc / tb.voices) * env * tone.gain);
    }
}

std::vector<float> Synth::Render(const Score& score) {
    const size_t frames = static_cast<size_t>(score.length * m_Rate);
    std::vector<float> drums(frames, 0.0f), bass(frames, 0.0f), pad(frames, 0.0f), lead(frames, 0.0f);
    for (const DrumHit& hit : score.drums) AddDrum(drums, hit);
    const Timbre bassTone = TimbreOf(Voice::Bass), padTone = TimbreOf(Voice::Pad), leadTone = TimbreOf(Voice::Lead);
    for (const Tone& tone : score.tones) {
        switch (tone.voice) {
            case Voice::Bass:
                AddTone(bass, tone, bassTone);
                break;
            case Voice::Pad:
                AddTone(pad, tone, padTone);
                break;
            case Voice::Lead:
                AddTone(lead, tone, leadTone);
                break;
        }
    }
    // An echo on the lead, three sixteenths behind, fed back softly.
    const size_t delay = static_cast<size_t>(score.beat * 0.75 * m_Rate);
    // Runs forward in place, so it reads samples that already hold earlier echoes: the repeats
    // come back at 0.3, 0.09, 0.027 and so on.
    for (size_t i = delay; i < frames; ++i) lead[i] += 0.3f * lead[i - delay];

    // Each part is brought to its own loudness, whatever its sound, so that every song
    // has the same balance: drums and lead in front, the chords behind.
    auto level = [](const std::vector<float>& bus, double target) {
        double sum = 0;
        for (float x : bus) sum += static_cast<double>(x) * x;
        const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(bus.size(), 1)));
        // A silent part gets gain 0 instead of a division by zero. A bus with an RMS of 0.26 and a
        // target of 0.13 gets 0.5.
        return rms > 1e-9 ? target / rms : 0.0;
    };
    const double gDrums = level(drums, 0.13), gBass = level(bass, 0.10), gPad = level(pad, 0.055),
                 gLead = level(lead, 0.10);

    std::vector<float> out(frames);
    const double fadeOut = 2.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / m_Rate;
        double v = gDrums * drums[i] + gBass * bass[i] + gPad * pad[i] + gLead * lead[i];
        // The scaling maps 1 to exactly 1, but louder peaks can approach 1 / tanh(1.2), about 1.2,
        // which is why the clamp below is still needed.
        v = std::tanh(1.2 * v) / std::tanh(1.2);  // a soft limit instead of hard clipping
        // The smallest factor wins: a 20 ms rise at the start, then a straight fall over the last
        // two seconds, at half level one second before the end.
        const double fade = std::min({1.0, t / 0.02, (score.length - t) / fadeOut});
        out[i] = static_cast<float>(std::clamp(v * fade, -1.0, 1.0));
    }
    return out;
}

}  // namespace composer
