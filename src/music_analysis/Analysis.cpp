#include "music_analysis/Analysis.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <type_traits>

namespace music_analysis {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinBpm = 60.0;
constexpr double kMaxBpm = 200.0;
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 384000;
// Below this RMS (-60 dBFS) in every frame the song counts as silent.
constexpr float kSilentRms = 0.001f;
// Log compression of the spectrum: log(1 + kCompression × amplitude), amplitude 1 at full scale.
constexpr float kCompression = 100.0f;
// Spectral flux counts bins within 40 dB of the frame's loudest.
constexpr float kFluxFloor = 0.01f;
// A rise in the spectrum after which the sound keeps less than this share of its energy
// is a note stopping, not an onset.
constexpr float kFadeShare = 0.5f;
// The spectrum's reach for onsets and timbre, and the melody's range of pitches.
constexpr double kTopHz = 11000.0;
constexpr double kLowTopHz = 1500.0;
constexpr double kMelodyLowHz = 80.0;
constexpr double kMelodyHighHz = 2000.0;
constexpr int kBands = 8;
constexpr double kBandLowHz = 60.0;
constexpr double kBandHighHz = 8000.0;
// A new rise in the spectrum is heard a little after the frame whose window first shows
// it; onsets are placed this share of a window later.
constexpr double kOnsetLag = 0.12;
// How strictly the beat tracker keeps to the tempo (a larger value drifts less).
constexpr double kTightness = 100.0;
// The comb cannot tell a fast song from one at half its tempo with notes between the
// beats. Between a slow song's beats come cymbals and lighter notes; between every other
// beat of a fast song come kicks, snares, bass and melody as strong as on the others.
// The tempo is doubled when the low part of the spectrum (no cymbals) has this share of
// its onset strength between the beats found at the slower tempo.
constexpr double kDoubleTempoShare = 0.65;
constexpr double kMinSectionSeconds = 8.0;
constexpr double kSectionBlockSeconds = 0.5;
constexpr int kSectionWindowBlocks = 12;
// A section starts where the stretches either side differ by this many spreads of the
// features, and by this many times the song's usual difference.
constexpr double kSectionChange = 0.35;
constexpr double kSectionContrast = 2.0;
constexpr double kMinSustainSeconds = 1.0;
constexpr double kSustainSemitones = 0.6;
constexpr float kSustainDrop = 0.25f;
constexpr int kHeldPeaks = 3;
// A held note may be covered this long (a drum hit over it) and go on.
constexpr double kSustainGapSeconds = 0.05;
constexpr double kSustainRejoinSeconds = 1.0;

// Per-frame measurements of the short-time spectrum.
struct Frames {
    int window = 0;
    int hop = 0;
    double rate = 0;             // frames a second
    std::vector<float> flux;     // spectral flux of the log-magnitude spectrum
    std::vector<float> lowFlux;  // the same below kLowTopHz: kicks, snares, bass and tones, not cymbals
    std::vector<float> rms;      // of the frame's samples
    std::vector<float> pitch;    // log2 Hz of the melody range's strongest peak
    std::vector<float> peak;     // that peak's amplitude
    // The melody range's strongest few peaks (log2 Hz and amplitude), for held notes
    // under or over others.
    std::vector<std::array<float, kHeldPeaks>> heldPitch, heldPeak;
    std::vector<std::array<float, kBands>> bands;  // log band energies
    double Time(double frame) const { return frame / rate; }
};

int WindowFor(int sampleRate) {
    int n = 256;
    while (n < 0.023 * sampleRate) n *= 2;
    return n;
}

float Finite(float x) {
    return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}

Frames Measure(const float* mono, std::size_t count, int sampleRate) {
    Frames f;
    f.window = WindowFor(sampleRate);
    f.hop = f.window / 4;
    f.rate = static_cast<double>(sampleRate) / f.hop;
    const int n = f.window;
    const int bins = n / 2 + 1;
    const std::size_t frames = count / static_cast<std::size_t>(f.hop) + 1;
    std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, decltype(&free)> fft(
        kiss_fftr_alloc(n, 0, nullptr, nullptr), &free);
    std::vector<float> hann(static_cast<std::size_t>(n));
    double windowSum = 0;
    for (int i = 0; i < n; ++i) {
        hann[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * i / n));
        windowSum += hann[static_cast<std::size_t>(i)];
    }
    const float toAmplitude = static_cast<float>(2.0 / windowSum);
    const double binHz = static_cast<double>(sampleRate) / n;
    const int topBin = std::min(bins - 1, static_cast<int>(kTopHz / binHz));
    const int lowTopBin = std::min(topBin, static_cast<int>(kLowTopHz / binHz));
    const int melodyLow = std::max(1, static_cast<int>(kMelodyLowHz / binHz));
    const int melodyHigh = std::min(bins - 2, static_cast<int>(kMelodyHighHz / binHz) + 1);
    std::array<int, kBands + 1> bandEdge{};
    for (int b = 0; b <= kBands; ++b)
        bandEdge[static_cast<std::size_t>(b)] = std::clamp(
            static_cast<int>(kBandLowHz * std::pow(kBandHighHz / kBandLowHz, double(b) / kBands) / binHz), 1,
            bins - 1);

    std::vector<float> in(static_cast<std::size_t>(n));
    std::vector<kiss_fft_cpx> out(static_cast<std::size_t>(bins));
    std::vector<float> mag(static_cast<std::size_t>(bins));
    std::vector<float> logMag(static_cast<std::size_t>(bins)), prevLog(static_cast<std::size_t>(bins), 0.0f);
    f.flux.resize(frames);
    f.lowFlux.resize(frames);
    f.rms.resize(frames);
    f.pitch.resize(frames);
    f.peak.resize(frames);
    f.heldPitch.resize(frames);
    f.heldPeak.resize(frames);
    f.bands.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Frame i is centred on sample i × hop.
        const long long start = static_cast<long long>(i) * f.hop - n / 2;
        double sumSq = 0;
        for (int k = 0; k < n; ++k) {
            const long long s = start + k;
            const float x = s >= 0 && s < static_cast<long long>(count) ? Finite(mono[s]) : 0.0f;
            sumSq += double(x) * x;
            in[static_cast<std::size_t>(k)] = x * hann[static_cast<std::size_t>(k)];
        }
        f.rms[i] = static_cast<float>(std::sqrt(sumSq / n));
        kiss_fftr(fft.get(), in.data(), out.data());
        float loudest = 0;
        for (int k = 1; k <= topBin; ++k) {
            const auto& c = out[static_cast<std::size_t>(k)];
            mag[static_cast<std::size_t>(k)] = std::sqrt(c.r * c.r + c.i * c.i) * toAmplitude;
            loudest = std::max(loudest, mag[static_cast<std::size_t>(k)]);
        }
        // Rises far below the frame's loudest bin are the smear of a note stopping, not a
        // sound starting.
        const float heard = kFluxFloor * loudest;
        float flux = 0, lowFlux = 0;
        for (int k = 1; k <= topBin; ++k) {
            if (k == lowTopBin + 1) lowFlux = flux;
            const float m = mag[static_cast<std::size_t>(k)];
            logMag[static_cast<std::size_t>(k)] = std::log1p(kCompression * m);
            if (m >= heard)
                flux += std::max(0.0f,
                                 logMag[static_cast<std::size_t>(k)] - prevLog[static_cast<std::size_t>(k)]);
        }
        f.flux[i] = i == 0 ? 0.0f : flux;
        f.lowFlux[i] = i == 0 ? 0.0f : (lowTopBin >= topBin ? flux : lowFlux);
        std::swap(logMag, prevLog);
        int best = melodyLow;
        for (int k = melodyLow; k <= melodyHigh; ++k)
            if (mag[static_cast<std::size_t>(k)] > mag[static_cast<std::size_t>(best)]) best = k;
        // A peak's true frequency between bins, from a parabola through its neighbours.
        auto pitchAt = [&](int k) {
            const double a = mag[static_cast<std::size_t>(k - 1)], b = mag[static_cast<std::size_t>(k)],
                         c = mag[static_cast<std::size_t>(k + 1)];
            const double denom = a - 2 * b + c;
            const double shift = denom < 0 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
            return static_cast<float>(std::log2((k + shift) * binHz));
        };
        f.pitch[i] = pitchAt(best);
        f.peak[i] = mag[static_cast<std::size_t>(best)];
        std::array<int, kHeldPeaks> held{};
        held.fill(-1);
        for (int k = melodyLow + 1; k < melodyHigh; ++k) {
            const float m = mag[static_cast<std::size_t>(k)];
            if (m <= mag[static_cast<std::size_t>(k - 1)] || m < mag[static_cast<std::size_t>(k + 1)])
                continue;
            for (int h = 0; h < kHeldPeaks; ++h)
                if (held[static_cast<std::size_t>(h)] < 0 ||
                    m > mag[static_cast<std::size_t>(held[static_cast<std::size_t>(h)])]) {
                    for (int g = kHeldPeaks - 1; g > h; --g)
                        held[static_cast<std::size_t>(g)] = held[static_cast<std::size_t>(g - 1)];
                    held[static_cast<std::size_t>(h)] = k;
                    break;
                }
        }
        for (int h = 0; h < kHeldPeaks; ++h) {
            const int k = held[static_cast<std::size_t>(h)];
            f.heldPitch[i][static_cast<std::size_t>(h)] = k > 0 ? pitchAt(k) : 0.0f;
            f.heldPeak[i][static_cast<std::size_t>(h)] = k > 0 ? mag[static_cast<std::size_t>(k)] : 0.0f;
        }
        for (int band = 0; band < kBands; ++band) {
            double e = 1e-10;
            for (int k = bandEdge[static_cast<std::size_t>(band)];
                 k < bandEdge[static_cast<std::size_t>(band) + 1]; ++k)
                e += double(mag[static_cast<std::size_t>(k)]) * mag[static_cast<std::size_t>(k)];
            f.bands[i][static_cast<std::size_t>(band)] = static_cast<float>(std::log10(e));
        }
    }
    return f;
}

// The onset envelope: the flux above its own local mean, lightly smoothed.
std::vector<double> OnsetEnvelope(const Frames& f, const std::vector<float>& flux) {
    const std::size_t n = flux.size();
    const int half = std::max(1, static_cast<int>(0.25 * f.rate));
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + flux[i];
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= static_cast<std::size_t>(half) ? i - half : 0;
        const std::size_t hi = std::min(n, i + half + 1);
        raw[i] = std::max(0.0, flux[i] - (prefix[hi] - prefix[lo]) / double(hi - lo));
    }
    std::vector<double> env(n);
    for (std::size_t i = 0; i < n; ++i)
        env[i] = 0.25 * (i > 0 ? raw[i - 1] : 0.0) + 0.5 * raw[i] + 0.25 * (i + 1 < n ? raw[i + 1] : 0.0);
    return env;
}

// Autocorrelation of the envelope (mean removed), 1 at lag 0, for lags 0..maxLag.
std::vector<double> Autocorrelation(const std::vector<double>& env, std::size_t maxLag) {
    const std::size_t n = env.size();
    const double mean = std::accumulate(env.begin(), env.end(), 0.0) / double(n);
    std::vector<double> e(n);
    for (std::size_t i = 0; i < n; ++i) e[i] = env[i] - mean;
    std::vector<double> r(maxLag + 1, 0.0);
    double zero = 0;
    for (double x : e) zero += x * x;
    if (zero <= 0) return r;
    for (std::size_t lag = 0; lag <= maxLag && lag < n; ++lag) {
        double s = 0;
        for (std::size_t i = 0; i + lag < n; ++i) s += e[i] * e[i + lag];
        // Unbiased: a long lag overlaps less of the song.
        r[lag] = s / zero * double(n) / double(n - lag);
    }
    return r;
}

double At(const std::vector<double>& r, double lag) {
    if (lag < 0 || lag >= double(r.size() - 1)) return 0.0;
    const std::size_t i = static_cast<std::size_t>(lag);
    const double frac = lag - double(i);
    return r[i] * (1 - frac) + r[i + 1] * frac;
}

// How well pulses of this tempo and its whole multiples of a period line up.
double CombScore(const std::vector<double>& r, double frameRate, double bpm) {
    const double lag = 60.0 * frameRate / bpm;
    double s = 0;
    for (int k = 1; k <= 4; ++k) s += At(r, k * lag);
    return s / 4;
}

// The tempo whose pulses and their multiples best fit the envelope's autocorrelation.
double EstimateTempo(const std::vector<double>& env, double frameRate) {
    const std::size_t maxLag = static_cast<std::size_t>(std::ceil(4 * 60.0 * frameRate / kMinBpm)) + 2;
    const std::vector<double> r = Autocorrelation(env, maxLag);
    double best = 0, bestScore = -1e9;
    for (double bpm = kMinBpm; bpm <= kMaxBpm + 1e-9; bpm += 0.05) {
        // A mild preference for moderate tempi breaks near-ties between octaves.
        const double octaves = std::log2(bpm / 110.0);
        const double score = CombScore(r, frameRate, bpm) * (1.0 - 0.1 * octaves * octaves);
        if (score > bestScore) {
            bestScore = score;
            best = bpm;
        }
    }
    return best;
}

// Beats by dynamic programming over the envelope: each beat is worth its envelope value,
// and a gap between beats that departs from the period costs in proportion to the square
// of its logarithm, so the tempo may drift but not jump.
std::vector<std::size_t> TrackBeats(const std::vector<double>& env, double period) {
    const std::size_t n = env.size();
    double mean = 0, sq = 0;
    for (double x : env) {
        mean += x;
        sq += x * x;
    }
    mean /= double(n);
    const double sd = std::sqrt(std::max(1e-12, sq / double(n) - mean * mean));
    std::vector<double> score(n), local(n);
    std::vector<long long> back(n, -1);
    for (std::size_t i = 0; i < n; ++i) local[i] = env[i] / sd;
    const long long from = static_cast<long long>(std::round(period * 2));
    const long long to = std::max(1LL, static_cast<long long>(std::round(period / 2)));
    std::vector<double> cost(static_cast<std::size_t>(from + 1), 0.0);
    for (long long d = to; d <= from; ++d) {
        const double l = std::log(double(d) / period);
        cost[static_cast<std::size_t>(d)] = kTightness * l * l;
    }
    for (std::size_t i = 0; i < n; ++i) {
        double bestPrev = 0;
        long long bestAt = -1;
        for (long long d = to; d <= from && d <= static_cast<long long>(i); ++d) {
            const std::size_t j = i - static_cast<std::size_t>(d);
            const double s = score[j] - cost[static_cast<std::size_t>(d)];
            if (bestAt < 0 || s > bestPrev) {
                bestPrev = s;
                bestAt = static_cast<long long>(j);
            }
        }
        score[i] = local[i] + (bestAt >= 0 ? std::max(0.0, bestPrev) : 0.0);
        back[i] = bestAt >= 0 && bestPrev > 0 ? bestAt : -1;
    }
    // The last beat: the best-scoring frame within the last period.
    std::size_t end = n - 1;
    const std::size_t tail = static_cast<std::size_t>(std::max(1.0, period));
    for (std::size_t i = n > tail ? n - tail : 0; i < n; ++i)
        if (score[i] > score[end]) end = i;
    std::vector<std::size_t> beats;
    for (long long i = static_cast<long long>(end); i >= 0; i = back[static_cast<std::size_t>(i)])
        beats.push_back(static_cast<std::size_t>(i));
    std::reverse(beats.begin(), beats.end());
    return beats;
}

// The two envelopes in units of their own spread, added: beats follow the whole spectrum
// and, as much, the low part where kicks, snares and bass mark them.
std::vector<double> Blend(const std::vector<double>& a, const std::vector<double>& b) {
    auto spread = [](const std::vector<double>& v) {
        double sq = 0;
        for (double x : v) sq += x * x;
        return std::sqrt(std::max(1e-12, sq / double(std::max<std::size_t>(1, v.size()))));
    };
    const double sa = spread(a), sb = spread(b);
    std::vector<double> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] / sa + b[i] / sb;
    return out;
}

// How strong the envelope is halfway between the beats, against on them.
double OffBeatShare(const std::vector<double>& env, const std::vector<std::size_t>& beats) {
    auto peak = [&](double at) {
        double m = 0;
        const long long c = std::llround(at);
        for (long long j = c - 2; j <= c + 2; ++j)
            if (j >= 0 && j < static_cast<long long>(env.size()))
                m = std::max(m, env[static_cast<std::size_t>(j)]);
        return m;
    };
    double on = 0, off = 0;
    for (std::size_t k = 0; k + 1 < beats.size(); ++k) {
        on += peak(double(beats[k]));
        off += peak(0.5 * double(beats[k] + beats[k + 1]));
    }
    return on > 0 ? off / on : 0.0;
}

// The envelope's peaks nearest halfway between the beats: the beats half a period on.
std::vector<std::size_t> Midpoints(const std::vector<double>& env, const std::vector<std::size_t>& beats) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k + 1 < beats.size(); ++k) {
        const std::size_t mid = (beats[k] + beats[k + 1]) / 2;
        std::size_t best = mid;
        for (std::size_t j = mid >= 3 ? mid - 3 : 0; j <= std::min(env.size() - 1, mid + 3); ++j)
            if (env[j] > env[best]) best = j;
        out.push_back(best);
    }
    return out;
}

// The peak's position between frames, from a parabola through its neighbours.
double Refine(const std::vector<double>& env, std::size_t i) {
    if (i == 0 || i + 1 >= env.size()) return double(i);
    const double a = env[i - 1], b = env[i], c = env[i + 1];
    const double denom = a - 2 * b + c;
    return denom < 0 ? double(i) + std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : double(i);
}

// Onsets: peaks of the envelope that stand out from their surroundings, where the sound
// does not fade (a note stopping smears the spectrum too, but leaves less energy).
std::vector<std::size_t> PickOnsets(const std::vector<double>& env, const std::vector<float>& rms,
                                    double frameRate) {
    const std::size_t settle = static_cast<std::size_t>(std::max(1.0, 0.02 * frameRate));
    const std::size_t n = env.size();
    const double top = *std::max_element(env.begin(), env.end());
    const int near = std::max(1, static_cast<int>(0.03 * frameRate));
    const int around = std::max(2, static_cast<int>(0.5 * frameRate));
    const std::size_t minGap = static_cast<std::size_t>(std::max(1.0, 0.06 * frameRate));
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + env[i];
    std::vector<std::size_t> picks;
    for (std::size_t i = 0; i < n; ++i) {
        if (env[i] < 0.04 * top) continue;
        const std::size_t lo = i >= static_cast<std::size_t>(near) ? i - near : 0;
        const std::size_t hi = std::min(n - 1, i + near);
        bool peak = true;
        for (std::size_t j = lo; j <= hi && peak; ++j)
            if (env[j] > env[i] || (env[j] == env[i] && j < i)) peak = false;
        if (!peak) continue;
        const std::size_t wlo = i >= static_cast<std::size_t>(around) ? i - around : 0;
        const std::size_t whi = std::min(n, i + around + 1);
        const double localMean = (prefix[whi] - prefix[wlo]) / double(whi - wlo);
        if (env[i] < 1.5 * localMean) continue;
        const float before = rms[i >= settle ? i - settle : 0], after = rms[std::min(n - 1, i + settle)];
        if (after < kFadeShare * before) continue;
        if (!picks.empty() && i - picks.back() < minGap) {
            if (env[i] > env[picks.back()]) picks.back() = i;
            continue;
        }
        picks.push_back(i);
    }
    return picks;
}

float Percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0.0f;
    const std::size_t k = static_cast<std::size_t>(q * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Melody heights of the onsets: the strongest melody-range peak just after each onset,
// on a log scale, spread over the song's own range (its 5th to 95th percentile).
void SetPitches(const Frames& f, const std::vector<std::size_t>& picks, std::vector<Onset>& onsets) {
    std::vector<float> raw(picks.size());
    const std::size_t reach = static_cast<std::size_t>(std::max(1.0, 0.04 * f.rate));
    for (std::size_t k = 0; k < picks.size(); ++k) {
        std::size_t best = picks[k];
        for (std::size_t i = picks[k]; i < std::min(f.pitch.size(), picks[k] + reach + 1); ++i)
            if (f.peak[i] > f.peak[best]) best = i;
        raw[k] = f.pitch[best];
    }
    const float lo = Percentile(raw, 0.05), hi = Percentile(raw, 0.95);
    for (std::size_t k = 0; k < picks.size(); ++k)
        onsets[k].pitch = hi - lo > 0.05f ? std::clamp((raw[k] - lo) / (hi - lo), 0.0f, 1.0f) : 0.5f;
}

// Sections: where the mean loudness and timbre of the seconds before a moment differ
// most from those of the seconds after it.
std::vector<Section> FindSections(const Frames& f, double duration, const std::vector<double>& beats) {
    const std::size_t perBlock = static_cast<std::size_t>(std::max(1.0, kSectionBlockSeconds * f.rate));
    const std::size_t blocks = f.rms.size() / perBlock;
    constexpr int kFeatures = kBands + 1;
    std::vector<std::array<double, kFeatures>> feat(blocks);
    std::vector<double> blockRms(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::array<double, kFeatures> sum{};
        double energy = 0;
        for (std::size_t i = b * perBlock; i < (b + 1) * perBlock; ++i) {
            energy += double(f.rms[i]) * f.rms[i];
            double mean = 0;
            for (float x : f.bands[i]) mean += x;
            mean /= kBands;
            for (int k = 0; k < kBands; ++k)
                sum[static_cast<std::size_t>(k)] += f.bands[i][static_cast<std::size_t>(k)] - mean;
        }
        blockRms[b] = std::sqrt(energy / double(perBlock));
        for (int k = 0; k < kBands; ++k)
            feat[b][static_cast<std::size_t>(k)] = sum[static_cast<std::size_t>(k)] / double(perBlock);
        feat[b][kBands] = 2.0 * std::log10(blockRms[b] + 1e-6);
    }
    // Each feature in units of its own spread over the song, so none outweighs the rest.
    for (int k = 0; k < kFeatures; ++k) {
        double mean = 0, sq = 0;
        for (const auto& x : feat) mean += x[static_cast<std::size_t>(k)];
        mean /= std::max<std::size_t>(1, blocks);
        for (const auto& x : feat)
            sq += (x[static_cast<std::size_t>(k)] - mean) * (x[static_cast<std::size_t>(k)] - mean);
        const double sd = std::sqrt(sq / std::max<std::size_t>(1, blocks));
        for (auto& x : feat)
            x[static_cast<std::size_t>(k)] = sd > 1e-9 ? (x[static_cast<std::size_t>(k)] - mean) / sd : 0.0;
    }
    std::vector<double> novelty(blocks, 0.0);
    const std::size_t w = kSectionWindowBlocks;
    if (blocks > 2 * w) {
        for (std::size_t b = w; b + w <= blocks; ++b) {
            double d = 0;
            for (int k = 0; k < kFeatures; ++k) {
                double before = 0, after = 0;
                for (std::size_t j = b - w; j < b; ++j) before += feat[j][static_cast<std::size_t>(k)];
                for (std::size_t j = b; j < b + w; ++j) after += feat[j][static_cast<std::size_t>(k)];
                const double diff = (after - before) / double(w);
                d += diff * diff;
            }
            novelty[b] = std::sqrt(d / kFeatures);
        }
    }
    // A change stands out against the song's usual difference between neighbouring stretches.
    // Novelty is measured from block w to block blocks - w; a song shorter than two
    // windows has none, and is one section.
    double typical = 0;
    if (blocks > 2 * w) {
        std::vector<double> inner(novelty.begin() + static_cast<std::ptrdiff_t>(w),
                                  novelty.begin() + static_cast<std::ptrdiff_t>(blocks - w + 1));
        std::nth_element(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(inner.size() / 2),
                         inner.end());
        typical = inner[inner.size() / 2];
    }
    const double threshold = std::max(kSectionChange, kSectionContrast * typical);
    const std::size_t minBlocks = static_cast<std::size_t>(kMinSectionSeconds / kSectionBlockSeconds);
    std::vector<std::size_t> cuts;
    for (std::size_t b = w; b + w <= blocks; ++b) {
        if (novelty[b] < threshold) continue;
        bool peak = true;
        for (std::size_t j = b >= minBlocks / 2 ? b - minBlocks / 2 : 0;
             j < std::min(blocks, b + minBlocks / 2 + 1); ++j)
            if (novelty[j] > novelty[b] || (novelty[j] == novelty[b] && j < b)) peak = false;
        if (!peak) continue;
        if (!cuts.empty() && b - cuts.back() < minBlocks) continue;
        if (b < minBlocks || blocks - b < minBlocks) continue;
        cuts.push_back(b);
    }
    std::vector<double> edges{0.0};
    for (std::size_t b : cuts) {
        double t = double(b * perBlock) / f.rate;
        // On the nearest beat, where a chart's doors can stand.
        auto it = std::lower_bound(beats.begin(), beats.end(), t);
        if (it != beats.end() && (it == beats.begin() || *it - t < t - *(it - 1)))
            t = *it;
        else if (it != beats.begin())
            t = *(it - 1);
        if (t > edges.back() + 1.0 && t < duration - 1.0) edges.push_back(t);
    }
    edges.push_back(duration);
    std::vector<Section> sections;
    double loudest = 0;
    for (std::size_t s = 0; s + 1 < edges.size(); ++s) {
        const std::size_t a = static_cast<std::size_t>(edges[s] * f.rate),
                          b = static_cast<std::size_t>(edges[s + 1] * f.rate);
        double e = 0;
        std::size_t count = 0;
        for (std::size_t i = a; i < std::min(b, f.rms.size()); ++i, ++count) e += double(f.rms[i]) * f.rms[i];
        const double rms = count > 0 ? std::sqrt(e / double(count)) : 0.0;
        loudest = std::max(loudest, rms);
        sections.push_back({edges[s], edges[s + 1], static_cast<float>(rms)});
    }
    for (Section& s : sections) s.energy = loudest > 0 ? static_cast<float>(s.energy / loudest) : 0.0f;
    return sections;
}

// Sustains: runs of frames in which one of the melody range's strongest peaks stays at one
// pitch and does not fade far below where it began; a moment covered by another sound
// does not end it.
std::vector<Sustain> FindSustains(const Frames& f, float loudEnough) {
    std::vector<Sustain> out;
    float lastPitch = 0;
    const std::size_t n = f.pitch.size();
    const std::size_t gap = static_cast<std::size_t>(std::max(1.0, kSustainGapSeconds * f.rate));
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i;
        float pitch = 0;
        for (int h = 0; h < kHeldPeaks && end == i; ++h) {
            pitch = f.heldPitch[i][static_cast<std::size_t>(h)];
            float top = f.heldPeak[i][static_cast<std::size_t>(h)];
            if (top < loudEnough) continue;
            std::size_t last = i;
            for (std::size_t j = i + 1; j < n && j - last <= gap; ++j)
                for (int g = 0; g < kHeldPeaks; ++g) {
                    const float m = f.heldPeak[j][static_cast<std::size_t>(g)];
                    if (std::fabs(f.heldPitch[j][static_cast<std::size_t>(g)] - pitch) * 12.0f <
                            kSustainSemitones &&
                        m >= kSustainDrop * top && m >= loudEnough) {
                        top = std::max(top, m);
                        last = j;
                        break;
                    }
                }
            if (f.Time(double(last + 1 - i)) >= kMinSustainSeconds) end = last + 1;
        }
        if (end > i) {
            // The same note again after a short break (struck anew) holds on.
            if (!out.empty() && f.Time(double(i)) - out.back().end < kSustainRejoinSeconds &&
                std::fabs(pitch - lastPitch) * 12.0f < kSustainSemitones)
                out.back().end = f.Time(double(end));
            else
                out.push_back({f.Time(double(i)), f.Time(double(end))});
            lastPitch = pitch;
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

Analysis Analyze(const float* mono, std::size_t frames, int sampleRate) {
    Analysis result;
    if (mono == nullptr || frames == 0 || sampleRate < kMinRate || sampleRate > kMaxRate) {
        result.silent = true;
        return result;
    }
    result.duration = static_cast<double>(frames) / sampleRate;
    const Frames f = Measure(mono, frames, sampleRate);
    if (*std::max_element(f.rms.begin(), f.rms.end()) < kSilentRms) {
        result.silent = true;
        result.sections.push_back({0.0, result.duration, 0.0f});
        return result;
    }
    const double lag = kOnsetLag * f.window / f.hop;  // frames
    const std::vector<double> env = OnsetEnvelope(f, f.flux);
    const std::vector<std::size_t> picks = PickOnsets(env, f.rms, f.rate);
    if (!picks.empty()) {
        const double top = env[*std::max_element(
            picks.begin(), picks.end(), [&](std::size_t a, std::size_t b) { return env[a] < env[b]; })];
        for (std::size_t i : picks)
            result.onsets.push_back(
                {std::max(0.0, f.Time(Refine(env, i) + lag)), static_cast<float>(env[i] / top), 0.5f});
        SetPitches(f, picks, result.onsets);
    }

    if (result.onsets.size() >= 4) {
        double bpm0 = EstimateTempo(env, f.rate);
        const std::vector<double> low = OnsetEnvelope(f, f.lowFlux);
        const std::vector<double> both = Blend(env, low);
        std::vector<std::size_t> beatFrames = TrackBeats(both, 60.0 * f.rate / bpm0);
        if (bpm0 * 2 <= kMaxBpm * 1.005 && OffBeatShare(low, beatFrames) >= kDoubleTempoShare) {
            bpm0 = std::min(bpm0 * 2, kMaxBpm);
            beatFrames = TrackBeats(both, 60.0 * f.rate / bpm0);
        }
        // Kicks, snares and bass mark the beats: where the low part is stronger halfway
        // between the beats found, the beats are half a period on.
        if (OffBeatShare(low, beatFrames) > 1.0) beatFrames = Midpoints(env, beatFrames);
        // Beats in the silence before the first sound or after the last are dropped.
        const double first = result.onsets.front().time - 0.25 * 60.0 / bpm0;
        const double last = result.onsets.back().time + 0.25 * 60.0 / bpm0;
        for (std::size_t i : beatFrames) {
            const double t = f.Time(Refine(env, i) + lag);
            if (t >= first && t <= last) result.beats.push_back(t);
        }
        // The mean tempo: a line through the beats numbered along the song, so a skipped
        // beat counts as two periods.
        if (result.beats.size() >= 2) {
            const double p0 = 60.0 / bpm0;
            std::vector<double> index{0.0};
            for (std::size_t k = 1; k < result.beats.size(); ++k)
                index.push_back(index.back() +
                                std::max(1.0, std::round((result.beats[k] - result.beats[k - 1]) / p0)));
            const double mx = std::accumulate(index.begin(), index.end(), 0.0) / double(index.size());
            const double my =
                std::accumulate(result.beats.begin(), result.beats.end(), 0.0) / double(index.size());
            double sxy = 0, sxx = 0;
            for (std::size_t k = 0; k < index.size(); ++k) {
                sxy += (index[k] - mx) * (result.beats[k] - my);
                sxx += (index[k] - mx) * (index[k] - mx);
            }
            const double slope = sxx > 0 ? sxy / sxx : p0;
            result.bpm = slope > 0 ? std::clamp(60.0 / slope, kMinBpm, kMaxBpm) : bpm0;
        } else {
            result.bpm = bpm0;
        }
    }
    result.sections = FindSections(f, result.duration, result.beats);
    std::vector<float> peaks(f.peak);
    result.sustains = FindSustains(f, std::max(kSilentRms, 0.5f * Percentile(peaks, 0.5)));
    return result;
}

}  // namespace music_analysis
