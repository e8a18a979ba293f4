// Synthetic songs of known beats for the analysis's and the chart generator's tests:
// clicks (noise bursts) and tones at given moments, 44.1 kHz mono.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace test_audio {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kRate = 44100;

// The moments of a song's beats, seconds.
struct Beats {
    std::vector<double> times;
    static Beats Steady(double bpm, double seconds, double start = 0.5) {
        Beats b;
        for (double t = start; t < seconds - 0.3; t += 60.0 / bpm) b.times.push_back(t);
        return b;
    }
    // The tempo moves linearly from one to the other over the song.
    static Beats Ramp(double fromBpm, double toBpm, double seconds, double start = 0.5) {
        Beats b;
        for (double t = start; t < seconds - 0.3;) {
            b.times.push_back(t);
            const double bpm = fromBpm + (toBpm - fromBpm) * t / seconds;
            t += 60.0 / bpm;
        }
        return b;
    }
};

inline void AddClick(std::vector<float>& out, double at, float gain) {
    std::mt19937 rng(static_cast<unsigned>(at * 1000));
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const std::size_t from = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.02 * kRate) && from + i < out.size(); ++i)
        out[from + i] += gain * noise(rng) * std::exp(-static_cast<float>(i) / (0.004f * kRate));
}

inline void AddTone(std::vector<float>& out, double at, double length, double hz, float gain) {
    const std::size_t from = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n && from + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.005) * std::min(1.0, (length - t) / 0.01);
        out[from + i] += gain * static_cast<float>(env * std::sin(2 * kPi * hz * t));
    }
}

inline std::vector<float> Clicks(const Beats& beats, double seconds, bool swing = false) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (std::size_t k = 0; k < beats.times.size(); ++k) {
        AddClick(out, beats.times[k], k % 4 == 0 ? 0.8f : 0.5f);
        if (swing && k + 1 < beats.times.size())
            AddClick(out, beats.times[k] + (beats.times[k + 1] - beats.times[k]) * 2.0 / 3.0, 0.25f);
    }
    return out;
}

// A melody of short tones, one a beat, climbing and falling over an octave.
inline std::vector<float> Tones(const Beats& beats, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
    for (std::size_t k = 0; k < beats.times.size(); ++k) {
        const double len = (k + 1 < beats.times.size() ? beats.times[k + 1] - beats.times[k] : 0.3) * 0.6;
        AddTone(out, beats.times[k], len, 220.0 * std::pow(2.0, kSteps[k % 14] / 12.0), 0.4f);
    }
    return out;
}

// A song with a shape: clicks on the beats and a melody of tones, a quiet stretch of soft
// tones alone from 40 % to 55 % of the song, and a tone held for 4 s at 70 %.
inline std::vector<float> ShapedSong(double bpm, double seconds) {
    const Beats beats = Beats::Steady(bpm, seconds);
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    static constexpr int kSteps[] = {0, 4, 7, 12, 7, 4, 2, 5, 9, 5};
    const double held = 0.7 * seconds;
    for (std::size_t k = 0; k < beats.times.size(); ++k) {
        const double t = beats.times[k];
        if (t >= held - 0.2 && t < held + 4.2) continue;
        const bool quiet = t >= 0.4 * seconds && t < 0.55 * seconds;
        if (!quiet) AddClick(out, t, k % 4 == 0 ? 0.7f : 0.45f);
        AddTone(out, t, 0.5 * 60.0 / bpm, 220.0 * std::pow(2.0, kSteps[k % 10] / 12.0), quiet ? 0.08f : 0.3f);
    }
    AddTone(out, held, 4.0, 440.0, 0.5f);
    return out;
}

}  // namespace test_audio
