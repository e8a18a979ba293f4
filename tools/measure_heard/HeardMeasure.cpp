/*
 * Finds a song in a recording by correlation, then measures how far effect sounds lie from their
 * charted times. AlignMusic runs first, on signals already brought to one rate with Resample. Its
 * Alignment lets SubtractMusic take the song out of the recording and lets MatchNotes turn charted
 * times into recording positions to search in what remains; Summarize reduces the resulting
 * offsets to figures. One convention holds throughout: with a lag L, the music's sample i lies at
 * recording sample i + L. Nothing is kept between calls, so the results passed along are the only
 * link between the steps.
 */
#include "measure_heard/HeardMeasure.h"

#include <algorithm>
#include <cmath>

namespace HeardMeasure {

namespace {

// Block length is rate / kEnvelopeRate in whole samples: 240 at 48000 Hz, but 220 at 44100 Hz, so
// there a block is slightly under 5 ms.
constexpr int kEnvelopeRate = 200;             // 5 ms blocks
constexpr double kOpeningSeconds = 30.0;       // of the song, for the coarse pass
// Also the shortest stretch AlignMusic measures: a song tail of less than this gets no lag of its
// own.
constexpr double kFineWindowSeconds = 1.0;     // of music matched sample by sample
// Applied to each side of the last accepted lag, so 100 envelope blocks either way.
constexpr double kSegmentSearchSeconds = 0.5;  // how far a stretch may have slipped
constexpr double kClipTemplateSeconds = 0.02;
// How far around the coarse pass's lag the sample-level pass looks: a few blocks, since an
// envelope's peak is broad.
constexpr long long kFineRadiusBlocks = 6;
// Neighbouring stretches within this of each other agree.
constexpr double kAgreeSeconds = 0.002;

// Mean absolute level per block. Samples left over after the last whole block are dropped, so
// every entry averages the same number of samples. block must be at least 1.
std::vector<double> Envelope(const std::vector<float>& s, int block) {
    std::vector<double> env(s.size() / static_cast<size_t>(block), 0.0);
    for (size_t b = 0; b < env.size(); ++b) {
        double sum = 0.0;
        for (int i = 0; i < block; ++i)
            sum += std::fabs(s[b * static_cast<size_t>(block) + static_cast<size_t>(i)]);
        env[b] = sum / block;
    }
    return env;
}

// The block lag in [lo, hi] where music envelope [from, from + len) best matches the
// recording's (normalized correlation); -1 when none fits.
long long CoarseLag(const std::vector<double>& rec, const std::vector<double>& mus, size_t from, size_t len,
                    long long lo, long long hi) {
    if (from + len > mus.size() || len < 2) return -1;
    std::vector<double> m(mus.begin() + static_cast<long long>(from),
                          mus.begin() + static_cast<long long>(from + len));
    // With its mean removed the template sums to zero, so the recording's own mean cancels out of
    // the dot product below and only has to be taken out of the variance.
    double mean = 0.0;
    for (double v : m) mean += v;
    mean /= static_cast<double>(len);
    double norm = 0.0;
    for (double& v : m) {
        v -= mean;
        norm += v * v;
    }
    // A template of constant level, silence included, has no shape to match and would make the
    // score divide by zero.
    if (norm <= 0.0) return -1;
    // Both ends are cut so that the whole template stays inside the recording's envelope at every
    // k. If nothing is left, the loop does not run and -1 is returned.
    lo = std::max(lo, -static_cast<long long>(from));
    hi = std::min(hi, static_cast<long long>(rec.size()) - static_cast<long long>(from + len));
    long long best = -1;
    // Below the lowest possible correlation of -1, so the first lag that can be scored is taken.
    // The strict comparison then keeps the earliest of equal scores.
    double bestScore = -2.0;
    for (long long k = lo; k <= hi; ++k) {
        const double* r = rec.data() + (k + static_cast<long long>(from));
        double dot = 0.0, sum = 0.0, sum2 = 0.0;
        for (size_t i = 0; i < len; ++i) {
            dot += m[i] * r[i];
            sum += r[i];
            sum2 += r[i] * r[i];
        }
        const double var = sum2 - sum * sum / static_cast<double>(len);
        // A flat stretch of recording has no variance to divide by.
        if (var <= 0.0) continue;
        const double score = dot / std::sqrt(var * norm);
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

// Offset from the middle of three equally spaced values to the vertex of the parabola through
// them. For 1, 3, 2 the denominator is -3 and the result 0.5 * -1 / -3, about 0.17 towards the
// larger neighbour. A denominator of zero or more means there is no peak, so the middle stands.
double Parabola(double a, double b, double c) {
    const double den = a - 2.0 * b + c;
    if (den >= 0.0) return 0.0;
    return std::clamp(0.5 * (a - c) / den, -0.5, 0.5);
}

// Sample-level lag of music [from, from + len) within guess +- radius.
Lag FineLag(const Signal& rec, const Signal& mus, size_t from, size_t len, long long guess,
            long long radius) {
    // Every early return leaves score at 0, which AlignMusic reads as no match.
    Lag out;
    out.songSeconds = (static_cast<double>(from) + 0.5 * static_cast<double>(len)) / mus.rate;
    if (from + len > mus.samples.size()) return out;
    const float* m = mus.samples.data() + from;
    double mm = 0.0;
    for (size_t i = 0; i < len; ++i) mm += static_cast<double>(m[i]) * m[i];
    if (mm <= 0.0) return out;
    // Keeps the window within the recording for every lag tried, so the pointer arithmetic below
    // never starts before sample 0 or runs past the end.
    const long long first = std::max(guess - radius, -static_cast<long long>(from));
    const long long last = std::min(
        guess + radius, static_cast<long long>(rec.samples.size()) - static_cast<long long>(from + len));
    if (first > last) return out;
    std::vector<double> dots(static_cast<size_t>(last - first + 1), 0.0);
    for (long long k = first; k <= last; ++k) {
        const float* r = rec.samples.data() + (k + static_cast<long long>(from));
        float dot = 0.0f;
        for (size_t i = 0; i < len; ++i) dot += r[i] * m[i];
        dots[static_cast<size_t>(k - first)] = dot;
    }
    // The peak is picked on the raw dot product; normalization by the recording's energy comes
    // only afterwards, at the chosen lag.
    const size_t best = static_cast<size_t>(std::max_element(dots.begin(), dots.end()) - dots.begin());
    double frac = 0.0;
    // A peak at either edge of the search lacks a neighbour on one side, so it keeps its
    // whole-sample lag.
    if (best > 0 && best + 1 < dots.size()) frac = Parabola(dots[best - 1], dots[best], dots[best + 1]);
    const long long k = first + static_cast<long long>(best);
    const float* r = rec.samples.data() + (k + static_cast<long long>(from));
    double rr = 0.0;
    for (size_t i = 0; i < len; ++i) rr += static_cast<double>(r[i]) * r[i];
    out.samples = static_cast<double>(k) + frac;
    // The gain g that minimizes the energy of r - g * m is dot / mm: music present at half level
    // gives 0.5. SubtractMusic scales the song by it.
    out.gain = dots[best] / mm;
    out.score = rr > 0.0 ? dots[best] / std::sqrt(rr * mm) : 0.0;
    return out;
}

// The loudest window of the given length within [from, to) of s.
size_t LoudestWindow(const std::vector<float>& s, size_t from, size_t to, size_t len, size_t step) {
    // Stays at from when no window fits, so the caller must check the length itself. The starting
    // energy of -1 lets even a silent window be chosen.
    size_t best = from;
    double bestEnergy = -1.0;
    for (size_t a = from; a + len <= to && a + len <= s.size(); a += step) {
        double e = 0.0;
        for (size_t i = a; i < a + len; ++i) e += static_cast<double>(s[i]) * s[i];
        if (e > bestEnergy) {
            bestEnergy = e;
            best = a;
        }
    }
    return best;
}

}  // namespace

Signal Resample(const Signal& in, int rate) {
    // The early return also protects the size() - 1 below, which would wrap around for an empty
    // signal.
    if (in.rate == rate || in.samples.empty()) return {in.samples, rate};
    Signal out;
    out.rate = rate;
    const double step = static_cast<double>(in.rate) / rate;
    // Counts the output positions that do not pass the last input sample: 5 samples from 24000 to
    // 48000 Hz have a step of 0.5 and give 4 / 0.5 + 1 = 9.
    const size_t n = static_cast<size_t>(static_cast<double>(in.samples.size() - 1) / step) + 1;
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t a = static_cast<size_t>(pos);
        const double f = pos - static_cast<double>(a);
        const float next = a + 1 < in.samples.size() ? in.samples[a + 1] : in.samples[a];
        out.samples[i] = static_cast<float>(in.samples[a] * (1.0 - f) + next * f);
    }
    return out;
}

// frames counts samples per channel, so interleaved must hold frames * channels values, and
// channels must be at least 1.
Signal ToMono(const float* interleaved, size_t frames, int channels, int rate) {
    Signal out;
    out.rate = rate;
    out.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        out.samples[i] = sum / static_cast<float>(channels);
    }
    return out;
}

// Takes one lag from the song's opening, then follows it stretch by stretch, each search centred
// on the last accepted lag. found stays false when the rates differ or the opening cannot be
// matched.
Alignment AlignMusic(const Signal& recording, const Signal& music, double segmentSeconds) {
    Alignment out;
    const int rate = recording.rate;
    if (rate <= 0 || music.rate != rate) return out;
    const int block = rate / kEnvelopeRate;
    const std::vector<double> recEnv = Envelope(recording.samples, block);
    const std::vector<double> musEnv = Envelope(music.samples, block);
    const size_t opening = std::min(musEnv.size(), static_cast<size_t>(kOpeningSeconds * kEnvelopeRate));
    // Lags start at 0, so the song has to begin within the recording, and the whole opening must
    // fit in it: a recording shorter than the opening gives -1.
    const long long coarse = CoarseLag(recEnv, musEnv, 0, opening, 0, static_cast<long long>(recEnv.size()));
    if (coarse < 0) return out;

    const size_t fine = static_cast<size_t>(kFineWindowSeconds * rate);
    const size_t openingSamples = opening * static_cast<size_t>(block);
    const size_t at = LoudestWindow(music.samples, 0, openingSamples, fine, static_cast<size_t>(block));
    // The loudest second gives the sample-level pass the most signal. For music shorter than that
    // second, at is 0 and the length shrinks to what there is.
    out.start = FineLag(recording, music, at, std::min(fine, music.samples.size() - at), coarse * block,
                        kFineRadiusBlocks * block);
    if (out.start.score <= 0.0) return out;
    out.found = true;

    const size_t segment = std::max<size_t>(static_cast<size_t>(segmentSeconds * rate), fine);
    const long long search = static_cast<long long>(kSegmentSearchSeconds * kEnvelopeRate);
    double guess = out.start.samples;
    std::vector<Lag> measured;
    for (size_t from = 0; from + fine <= music.samples.size(); from += segment) {
        const size_t to = std::min(from + segment, music.samples.size());
        const size_t a = LoudestWindow(music.samples, from, to, fine, static_cast<size_t>(block));
        const long long g = std::llround(guess / block);
        // Dividing a by block may round down, which only shifts which blocks are compared: the lag
        // is the same, since both envelopes are offset by the same from.
        const long long c = CoarseLag(recEnv, musEnv, a / static_cast<size_t>(block),
                                      fine / static_cast<size_t>(block), g - search, g + search);
        if (c < 0) continue;
        Lag lag = FineLag(recording, music, a, fine, c * block, kFineRadiusBlocks * block);
        if (lag.score < 0.5 * out.start.score) continue;  // a stretch the recording does not hold well
        // Updated only by accepted stretches, so a bad match cannot pull the next search away,
        // while slips can add up to more than one search radius over the song.
        guess = lag.samples;
        measured.push_back(lag);
    }
    // A stretch that agrees with neither neighbour matched a like-sounding passage
    // elsewhere (a repeated bar, the song's fade): a real slip moves every stretch after it.
    const double agree = kAgreeSeconds * rate;
    // At 48000 Hz agree is 96 samples. Of the lags 1000, 1010, 9000, 1012, 1015 only 9000 is
    // dropped; of 1000, 1010, 5000, 5005 all stay, as the two after the slip support each other.
    for (size_t i = 0; i < measured.size(); ++i) {
        const bool withPrevious = i > 0 && std::fabs(measured[i].samples - measured[i - 1].samples) < agree;
        const bool withNext =
            i + 1 < measured.size() && std::fabs(measured[i].samples - measured[i + 1].samples) < agree;
        if (withPrevious || withNext || measured.size() == 1) out.segments.push_back(measured[i]);
    }
    // Guarantees at least one segment whenever found is true; SubtractMusic indexes the list
    // without checking.
    if (out.segments.empty()) out.segments.push_back(out.start);
    const auto [low, high] =
        std::minmax_element(out.segments.begin(), out.segments.end(),
                            [](const Lag& a, const Lag& b) { return a.samples < b.samples; });
    // Largest lag less smallest, wherever they occur in the song, rather than last less first.
    out.driftMs = (high->samples - low->samples) * 1000.0 / rate;
    return out;
}

// Holds the first and last lags flat beyond the measured range and interpolates between: 1000 at 2
// s and 1040 at 6 s give 1010 at 3 s. Segments must be in rising song time, as AlignMusic's loop
// over separate stretches leaves them.
double LagAt(const Alignment& alignment, double songSeconds) {
    const std::vector<Lag>& s = alignment.segments;
    if (s.empty()) return alignment.start.samples;
    if (songSeconds <= s.front().songSeconds) return s.front().samples;
    for (size_t i = 1; i < s.size(); ++i) {
        if (songSeconds <= s[i].songSeconds) {
            const double f = (songSeconds - s[i - 1].songSeconds) / (s[i].songSeconds - s[i - 1].songSeconds);
            return s[i - 1].samples + f * (s[i].samples - s[i - 1].samples);
        }
    }
    return s.back().samples;
}

std::vector<float> SubtractMusic(const Signal& recording, const Signal& music, const Alignment& alignment) {
    std::vector<float> out = recording.samples;
    if (!alignment.found) return out;
    const double rate = recording.rate;
    size_t seg = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        // The exact lag depends on the song time, which depends on the lag; the opening's lag
        // gives a song time close enough to look the local one up.
        const double songSeconds = (static_cast<double>(n) - alignment.start.samples) / rate;
        if (songSeconds < 0.0) continue;
        const std::vector<Lag>& s = alignment.segments;
        // Moves to the stretch nearest in time. Song time rises with n, so seg never has to go
        // back. It picks the gain, which therefore changes in steps while the lag is interpolated.
        while (seg + 1 < s.size() &&
               std::fabs(s[seg + 1].songSeconds - songSeconds) < std::fabs(s[seg].songSeconds - songSeconds))
            ++seg;
        const double u = static_cast<double>(n) - LagAt(alignment, songSeconds);
        // Still possible after the check above when the local lag is larger than the opening's.
        if (u < 0.0) continue;
        const size_t a = static_cast<size_t>(u);
        if (a + 1 >= music.samples.size()) break;
        const double f = u - static_cast<double>(a);
        const double m = music.samples[a] * (1.0 - f) + music.samples[a + 1] * f;
        out[n] = static_cast<float>(out[n] - s[seg].gain * m);
    }
    return out;
}

Match FindClip(const std::vector<float>& residual, int rate, const std::vector<float>& clip, long long from,
               long long to) {
    Match out;
    if (clip.empty()) return out;
    float peak = 0.0f;
    for (float v : clip) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0f) return out;
    // The template is the clip's opening from its first audible sample: the match then
    // says where the clip's own sample 0 lies.
    size_t lead = 0;
    while (lead < clip.size() && std::fabs(clip[lead]) < 0.05f * peak) ++lead;
    // At most 20 ms, or 960 samples at 48000 Hz; a shorter clip is used to its end.
    const size_t len = std::min(clip.size() - lead, static_cast<size_t>(kClipTemplateSeconds * rate));
    const float* c = clip.data() + lead;
    double cc = 0.0;
    for (size_t i = 0; i < len; ++i) cc += static_cast<double>(c[i]) * c[i];
    // The caller's range is for the clip's sample 0, while the search slides the template, which
    // starts lead samples later. The shift is taken off again in out.at.
    from = std::max(from + static_cast<long long>(lead), 0ll);
    // to is exclusive and stops at size - len, so r[len], read when the energy slides on, is still
    // inside residual at the last k.
    to = std::min(to + static_cast<long long>(lead),
                  static_cast<long long>(residual.size()) - static_cast<long long>(len));
    if (from >= to || cc <= 0.0) return out;
    // The clip is placed where the matched filter peaks (the raw correlation): a normalized
    // one would rate a decaying tail as high as the onset it repeats in shape.
    std::vector<double> dots(static_cast<size_t>(to - from), 0.0);
    std::vector<double> energies(dots.size(), 0.0);
    double rr = 0.0;
    for (size_t i = 0; i < len; ++i)
        rr += static_cast<double>(residual[static_cast<size_t>(from) + i]) *
              residual[static_cast<size_t>(from) + i];
    for (long long k = from; k < to; ++k) {
        const float* r = residual.data() + k;
        float dot = 0.0f;
        for (size_t i = 0; i < len; ++i) dot += r[i] * c[i];
        dots[static_cast<size_t>(k - from)] = dot;
        energies[static_cast<size_t>(k - from)] = rr;
        // Slides the window's energy by one sample, adding the one that enters and dropping the
        // one that leaves, instead of summing len squares for each k.
        rr += static_cast<double>(r[len]) * r[len] - static_cast<double>(r[0]) * r[0];
        // Rounding in the running sum can leave a tiny negative value, which the square root below
        // could not take.
        rr = std::max(rr, 0.0);
    }
    const size_t best = static_cast<size_t>(std::max_element(dots.begin(), dots.end()) - dots.begin());
    double frac = 0.0;
    if (best > 0 && best + 1 < dots.size()) frac = Parabola(dots[best - 1], dots[best], dots[best + 1]);
    out.at = static_cast<double>(from + static_cast<long long>(best)) + frac - static_cast<double>(lead);
    // A practically silent window scores 0 instead of dividing by almost nothing.
    out.score = energies[best] > 1e-12 ? dots[best] / std::sqrt(energies[best] * cc) : 0.0;
    return out;
}

// Searches around each note's expected position and keeps the matches. The three output vectors
// grow together, so the same index means the same note; charted also counts notes searched for but
// not found.
Offsets MatchNotes(const std::vector<float>& residual, int rate, const std::vector<float>& clip,
                   const Alignment& alignment, const std::vector<double>& noteSeconds, double windowSeconds,
                   double minScore) {
    Offsets out;
    std::vector<double> notes = noteSeconds;
    std::sort(notes.begin(), notes.end());
    // Notes charted together sound as one.
    notes.erase(std::unique(notes.begin(), notes.end(), [](double a, double b) { return b - a < 0.001; }),
                notes.end());
    const long long window = std::llround(windowSeconds * rate);
    for (double t : notes) {
        const double lag = LagAt(alignment, t);
        // With a lag of 4800 at 48000 Hz, a note at 2 s is expected at sample 100800.
        const long long expected = std::llround(lag + t * rate);
        // A note whose window is cut off by either end of the recording is left out of charted, so
        // it does not count as missed.
        if (expected - window < 0 || expected + window >= static_cast<long long>(residual.size())) continue;
        ++out.charted;
        // FindClip excludes its upper bound; the + 1 makes the window reach equally far on both
        // sides.
        const Match m = FindClip(residual, rate, clip, expected - window, expected + window + 1);
        if (m.score < minScore) continue;
        out.noteSeconds.push_back(t);
        out.startSamples.push_back(m.at);
        // Positive means late: in the example above, a start at 101040 is 96240 samples into the
        // song, or 2.005 s, which gives 5 ms.
        out.offsetsMs.push_back(((m.at - lag) / rate - t) * 1000.0);
    }
    return out;
}

Figures Summarize(const Offsets& offsets) {
    Figures f;
    const std::vector<double>& o = offsets.offsetsMs;
    f.found = static_cast<int>(o.size());
    // Nothing found leaves every figure at 0 and avoids dividing by n.
    if (o.empty()) return f;
    const double n = static_cast<double>(o.size());
    for (double v : o) f.meanMs += v;
    f.meanMs /= n;
    double var = 0.0;
    for (double v : o) var += (v - f.meanMs) * (v - f.meanMs);
    // Sample standard deviation, dividing by n - 1, so a single offset has to be handled apart.
    f.sdMs = o.size() > 1 ? std::sqrt(var / (n - 1.0)) : 0.0;
    std::vector<double> sorted = o;
    std::sort(sorted.begin(), sorted.end());
    // Interpolates between ranks: with 5 offsets, p = 0.05 gives position 0.2, a fifth of the way
    // from the smallest to the next.
    const auto percentile = [&](double p) {
        const double pos = p * (n - 1.0);
        const size_t a = static_cast<size_t>(pos);
        const size_t b = std::min(a + 1, sorted.size() - 1);
        return sorted[a] + (pos - static_cast<double>(a)) * (sorted[b] - sorted[a]);
    };
    f.p5Ms = percentile(0.05);
    f.p95Ms = percentile(0.95);
    double meanT = 0.0;
    for (double t : offsets.noteSeconds) meanT += t;
    meanT /= n;
    double cov = 0.0, varT = 0.0;
    for (size_t i = 0; i < o.size(); ++i) {
        cov += (offsets.noteSeconds[i] - meanT) * (o[i] - f.meanMs);
        varT += (offsets.noteSeconds[i] - meanT) * (offsets.noteSeconds[i] - meanT);
    }
    // The slope is in ms per second of song, hence the 60. With a single note the times have no
    // spread and the trend is 0.
    f.trendMsPerMinute = varT > 0.0 ? cov / varT * 60.0 : 0.0;
    return f;
}

}  // namespace HeardMeasure
