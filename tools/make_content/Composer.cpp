#include "make_content/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace composer {

namespace {

constexpr int kSteps = 16;  // sixteenths in a bar
// The melody may leap further when there is time to steer.
constexpr double kQuickGap = 0.35;

struct Key {
    const SongPlan& plan;
    // MIDI note of a scale degree (0 the tonic, negative below) in the given octave.
    int Midi(int degree, int octave) const {
        const int oct = static_cast<int>(std::floor(degree / 7.0));
        const int idx = degree - oct * 7;
        return plan.tonic + 12 * (octave + oct) + plan.scale[static_cast<size_t>(idx)];
    }
    static bool ChordTone(int degree, int root) {
        const int d = ((degree - root) % 7 + 7) % 7;
        return d == 0 || d == 2 || d == 4;
    }
};

int PosDegree(int pos) {
    return pos - 3;
}

int ChordOf(const SongPlan& plan, SectionKind kind, int barInSection, int barsInSection) {
    switch (kind) {
        case SectionKind::Chorus:
        case SectionKind::Break:
            return plan.chorusChords[static_cast<size_t>(barInSection) % plan.chorusChords.size()];
        case SectionKind::Lift:
            return plan.liftChord;
        case SectionKind::Outro:
            if (barInSection == barsInSection - 1) return 0;
            [[fallthrough]];
        default:
            return plan.verseChords[static_cast<size_t>(barInSection) % plan.verseChords.size()];
    }
}

// Drum patterns, one 16-step bar each: kick, snare, closed hat, open hat.
struct DrumBar {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* open;
};

DrumBar DrumsFor(Feel feel, SectionKind kind) {
    const char* none = "................";
    switch (kind) {
        case SectionKind::Break:
            return {none, none, none, none};
        case SectionKind::Lift:
            return {"x...............", "x.x.x.x.x.x.x.x.", none, none};
        case SectionKind::Intro:
            if (feel == Feel::FourOnFloor) return {"x...x...x...x...", none, "..x...x...x...x.", none};
            if (feel == Feel::Breakbeat) return {"x.........x.....", none, "x.x.x.x.x.x.x.x.", none};
            return {"x.......x.......", none, "..x...x...x...x.", none};
        case SectionKind::Verse:
            if (feel == Feel::FourOnFloor)
                return {"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", none};
            if (feel == Feel::Breakbeat)
                return {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.", none};
            return {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", none};
        case SectionKind::Chorus:
            if (feel == Feel::FourOnFloor)
                return {"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "..x...x...x...x."};
            if (feel == Feel::Breakbeat)
                return {"x.........x..x..", "....x..x....x...", "x.x.x.x.x.x.x.x.", "..............x."};
            return {"x.....x.x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x."};
        case SectionKind::Outro:
            if (feel == Feel::FourOnFloor) return {"x...x...x...x...", none, "..x...x...x...x.", none};
            return {"x.......x.......", none, "x...x...x...x...", none};
    }
    return {none, none, none, none};
}

// Bass: the step, the degree above the chord root and the octave of each note in a bar.
struct BassNote {
    int step, degree, octave, length;  // length in steps
};

std::vector<BassNote> BassFor(Feel feel, SectionKind kind) {
    if (kind == SectionKind::Break || kind == SectionKind::Outro) return {{0, 0, -2, 16}};
    if (kind == SectionKind::Lift) {
        std::vector<BassNote> pulse;
        for (int s = 0; s < kSteps; s += 2) pulse.push_back({s, 0, -2, 2});
        return pulse;
    }
    switch (feel) {
        case Feel::FourOnFloor: {
            std::vector<BassNote> eighths;
            for (int s = 0; s < kSteps; s += 2) eighths.push_back({s, 0, s % 4 == 2 ? -1 : -2, 2});
            return eighths;
        }
        case Feel::Breakbeat:
            return {{0, 0, -2, 3}, {3, 0, -2, 3}, {6, 0, -1, 2}, {10, 0, -2, 4}, {14, 4, -2, 2}};
        case Feel::Backbeat:
            break;
    }
    return {{0, 0, -2, 4}, {4, 0, -2, 4}, {8, 4, -2, 4}, {12, 0, -2, 4}};
}

struct RhythmNote {
    int bar, step, length;  // within the pattern cycle, in steps
};

std::vector<RhythmNote> ParseRhythm(const std::vector<std::string>& bars) {
    std::vector<RhythmNote> notes;
    for (size_t b = 0; b < bars.size(); ++b) {
        const std::string& r = bars[b];
        for (int s = 0; s < kSteps && s < static_cast<int>(r.size()); ++s) {
            if (r[static_cast<size_t>(s)] != 'x') continue;
            int len = 1;
            while (s + len < kSteps && r[static_cast<size_t>(s + len)] == '-') ++len;
            notes.push_back({static_cast<int>(b), s, len});
        }
    }
    return notes;
}

// The tune of a section kind: a preferred position for each note of its rhythm cycle,
// rising and falling in arches across the whole range with a little wandering, so that
// the notes sweep across the road with the tune. Drawn once per kind, so that every
// verse and every chorus sings the same melody. Harder songs swing wider.
std::vector<int> Motif(unsigned seed, const std::vector<RhythmNote>& rhythm, int cycleBars, int hard) {
    Rng rng(seed);
    const double phase = rng.Below(628) / 100.0;
    const double arches = 1.5 + 0.5 * rng.Below(2);
    const double swing = 2.4 + 0.6 * hard;
    std::vector<int> pos;
    for (const RhythmNote& n : rhythm) {
        const double x = (n.bar * kSteps + n.step) / static_cast<double>(cycleBars * kSteps);
        const double p = 4.0 + swing * std::sin(2.0 * std::numbers::pi * arches * x + phase) + (rng.Below(3) - 1);
        pos.push_back(std::clamp(static_cast<int>(std::lround(p)), 0, Composer::kTopPos));
    }
    return pos;
}

// The playable position nearest the preferred one: close enough to the last note for
// the time between them, and a chord tone on the strong beats when one is in reach.
int Realise(int preferred, int previous, double gap, bool strong, int root, int lo = 0, int hi = Composer::kTopPos) {
    const int reach = gap < kQuickGap ? 2 : 4;
    int best = -1, bestScore = 1 << 20;
    for (int wantChord = strong ? 1 : 0; wantChord >= 0 && best < 0; --wantChord) {
        for (int p = lo; p <= hi; ++p) {
            if (previous >= 0 && std::abs(p - previous) > reach) continue;
            if (wantChord && !Key::ChordTone(PosDegree(p), root)) continue;
            const int score = std::abs(p - preferred) * 2 + (p < preferred ? 1 : 0);
            if (score < bestScore) {
                bestScore = score;
                best = p;
            }
        }
    }
    return best >= 0 ? best : std::clamp(previous, lo, hi);
}

}  // namespace

Score Composer::Compose(const SongPlan& plan) {
    Score score;
    score.beat = 60.0 / plan.bpm;
    const double step = score.beat / 4;
    const Key key{plan};

    const auto verseRhythm = ParseRhythm(plan.verseRhythm);
    const auto chorusRhythm = ParseRhythm(plan.chorusRhythm);
    const auto verseMotif =
        Motif(plan.seed * 31u + 1u, verseRhythm, static_cast<int>(plan.verseRhythm.size()), plan.hard);
    const auto chorusMotif =
        Motif(plan.seed * 31u + 2u, chorusRhythm, static_cast<int>(plan.chorusRhythm.size()), plan.hard);

    int bar = 0;
    int occurrences[6] = {};
    int prevPos = -1;
    double prevTime = -10.0;
    for (const SectionPlan& sp : plan.form) {
        Section section{sp.kind, score.BarStart(bar), score.BarStart(bar + sp.bars), bar, sp.bars,
                        occurrences[static_cast<int>(sp.kind)]++};
        score.sections.push_back(section);
        const DrumBar drums = DrumsFor(plan.feel, sp.kind);
        const auto bass = BassFor(plan.feel, sp.kind);

        for (int b = 0; b < sp.bars; ++b, ++bar) {
            const double t0 = score.BarStart(bar);
            const int root = ChordOf(plan, sp.kind, b, sp.bars);
            const double progress = sp.bars > 1 ? static_cast<double>(b) / (sp.bars - 1) : 1.0;

            // The chord root's lane, for the parts of the chart that follow the harmony.
            int rootPos = root + 3;
            if (rootPos > kTopPos) rootPos -= 7;
            score.barLane.push_back(LaneOfPos(rootPos));

            // Drums. The intro brings its hats in after the first bar, the lift's snare
            // doubles and grows, the outro thins out.
            const bool lastBar = sp.kind == SectionKind::Outro && b == sp.bars - 1;
            for (int s = 0; s < kSteps; ++s) {
                const double t = t0 + s * step;
                const auto at = [s](const char* p) { return p[s] == 'x'; };
                if (lastBar) {
                    if (s == 0) {
                        score.drums.push_back({t, Drum::Kick, 0.9f});
                        score.drums.push_back({t, Drum::OpenHat, 0.5f});
                    }
                    continue;
                }
                if (at(drums.kick)) score.drums.push_back({t, Drum::Kick, s == 0 ? 1.0f : 0.85f});
                if (sp.kind == SectionKind::Lift) {
                    const bool roll = b == sp.bars - 1;
                    if (at(drums.snare) || (roll && s % 2 == 1))
                        score.drums.push_back({t, Drum::Snare, static_cast<float>(0.25 + 0.5 * (b + s / 16.0) / sp.bars)});
                    continue;
                }
                if (at(drums.snare)) score.drums.push_back({t, Drum::Snare, 0.8f});
                const bool hatsIn = sp.kind != SectionKind::Intro || b > 0;
                if (hatsIn && at(drums.hat)) score.drums.push_back({t, Drum::Hat, s % 4 == 2 ? 0.5f : 0.3f});
                if (at(drums.open)) score.drums.push_back({t, Drum::OpenHat, 0.35f});
            }
            if (sp.kind == SectionKind::Chorus && b % 4 == 0) score.drums.push_back({t0, Drum::OpenHat, 0.6f});

            // Bass.
            const float bassGain = sp.kind == SectionKind::Break ? 0.5f : sp.kind == SectionKind::Outro ? 0.6f : 0.8f;
            for (const BassNote& n : bass) {
                const int len = lastBar ? 16 : n.length;
                score.tones.push_back(
                    {t0 + n.step * step, len * step * 0.92, key.Midi(root + n.degree, n.octave), Voice::Bass, bassGain});
                if (lastBar) break;
            }

            // Chords: the triad of the root, each tone folded into one octave around the
            // tonic so that the changes move little.
            const float padGain = sp.kind == SectionKind::Intro ? static_cast<float>(0.35 + 0.35 * progress)
                                  : sp.kind == SectionKind::Break ? 0.8f
                                                                  : 0.6f;
            for (int k = 0; k < 3; ++k) {
                int midi = key.Midi(root + 2 * k, 0);
                while (midi >= plan.tonic + 9) midi -= 12;
                while (midi < plan.tonic - 3) midi += 12;
                const double length = lastBar ? 4 * score.beat : 4 * score.beat * 0.98;
                score.tones.push_back({t0, length, midi, Voice::Pad, padGain});
            }

            // Lead.
            if (sp.kind == SectionKind::Verse || sp.kind == SectionKind::Chorus) {
                const auto& rhythm = sp.kind == SectionKind::Verse ? verseRhythm : chorusRhythm;
                const auto& motif = sp.kind == SectionKind::Verse ? verseMotif : chorusMotif;
                const int cycleBars = static_cast<int>(sp.kind == SectionKind::Verse ? plan.verseRhythm.size()
                                                                                      : plan.chorusRhythm.size());
                for (size_t i = 0; i < rhythm.size(); ++i) {
                    const RhythmNote& n = rhythm[i];
                    if (n.bar != b % cycleBars) continue;
                    const double t = t0 + n.step * step;
                    int pos = Realise(motif[i], prevPos, t - prevTime, n.step % 8 == 0, root);
                    score.tones.push_back({t, n.length * step * 0.9, key.Midi(PosDegree(pos), 1), Voice::Lead, 0.8f});
                    score.lead.push_back({t, n.length * step, LaneOfPos(pos)});
                    prevPos = pos;
                    prevTime = t;
                }
            } else if (sp.kind == SectionKind::Lift && b == 0) {
                // One long note over the whole lift, in the middle lanes.
                const double length = sp.bars * 4 * score.beat;
                const int pos = Realise(prevPos < 0 ? 3 : prevPos, prevPos, t0 - prevTime, true, root, 1, 6);
                score.tones.push_back({t0, length * 0.97, key.Midi(PosDegree(pos), 1), Voice::Lead, 0.75f});
                score.lead.push_back({t0, length, LaneOfPos(pos)});
                prevPos = pos;
                prevTime = t0 + length;
            }
        }
    }
    score.length = score.BarStart(bar) + 2.5;  // the last chord rings out
    return score;
}

}  // namespace composer
