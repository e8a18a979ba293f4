// quorrand-make-sounds: synthesises the game's sixteen effect sounds and writes them as
// Ogg Vorbis files <OUT_DIR>/<n>.ogg, n the effect number. The game packages them under
// assets/Resources/Audio/, and a test checks they are exactly what this tool makes.
//
//   quorrand-make-sounds OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/OggVorbisWriter.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;
// Both synthesis and encoding use this rate, so an effect keeps its pitch and length if it
// changes, though every sample differs.
constexpr int kRate = 22050;

// A mono buffer and the few shapes every effect is made of.
class Sound {
public:
    // The length is fixed here and rounded down: 0.25 s gives 5512 samples. The buffer starts
    // silent because Tone and Noise add into it, and they drop whatever would run past its end.
    explicit Sound(double seconds) : m_Samples(static_cast<size_t>(seconds * kRate), 0.0f) {}

    size_t Size() const { return m_Samples.size(); }
    static double Time(size_t i) { return static_cast<double>(i) / kRate; }

    // A tone from start for length seconds: frequency may glide from f0 to f1, the level
    // rises over attack seconds and falls exponentially with decay (per second).
    void Tone(double start, double length, double f0, double f1, double level, double attack, double decay,
              int harmonics = 1) {
        // Phase is accumulated sample by sample rather than computed as frequency times time, so a
        // glide passes through exactly the frequencies given by f and the wave has no jumps.
        double phase = 0.0;
        for (size_t i = Index(start); i < Index(start + length) && i < Size(); ++i) {
            // Index rounds down, so t can start a fraction of a sample below zero: a start of 0.07
            // s begins at sample 1543, where t is about -0.00002.
            const double t = Time(i) - start;
            const double f = f0 + (f1 - f0) * (t / length);
            phase += 2 * kPi * f / kRate;
            double v = 0.0;
            // Harmonic h is added at 1/h strength, which leans towards a sawtooth as the count
            // grows. The sum may exceed 1; Normalised brings the finished mix back into range.
            for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / h;
            m_Samples[i] += static_cast<float>(level * v * Envelope(t, length, attack, decay));
        }
    }

    // Noise smoothed by a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
    void Noise(double start, double length, double c0, double c1, double level, double attack, double decay) {
        double smooth = 0.0;
        for (size_t i = Index(start); i < Index(start + length) && i < Size(); ++i) {
            const double t = Time(i) - start;
            const double c = c0 + (c1 - c0) * (t / length);
            // Here c is the share of the gap to the new noise value covered per sample, not a
            // frequency: 1 would pass the noise unchanged, while 0.05 follows it slowly and sounds
            // duller and quieter.
            smooth += c * (NextNoise() - smooth);
            m_Samples[i] += static_cast<float>(level * smooth * Envelope(t, length, attack, decay));
        }
    }

    // Scales the whole sound so its loudest sample sits at peak.
    std::vector<float> Normalised(float peak = 0.7f) const {
        float most = 0.0f;
        for (float s : m_Samples) most = std::max(most, std::fabs(s));
        std::vector<float> out = m_Samples;
        // A silent buffer is returned as it is, which avoids dividing by zero. Otherwise a loudest
        // sample of 1.4 with peak 0.7 halves everything, so levels within an effect only matter
        // relative to each other.
        if (most > 0.0f)
            for (float& s : out) s *= peak / most;
        return out;
    }

private:
    // Negative times are clamped first, since converting a negative double to an unsigned type is
    // undefined.
    static size_t Index(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }
    // Attack, exponential decay, and a short fade so nothing ends in a click.
    static double Envelope(double t, double length, double attack, double decay) {
        const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = std::exp(-decay * t);
        // The fade covers the last 10 ms: a 0.05 s tone starts fading at 0.04 s. The clamp on
        // return keeps the level from turning negative if rounding puts t past length.
        const double tail = std::min(1.0, (length - t) / 0.01);
        return rise * fall * std::max(0.0, tail);
    }
    // A fixed linear congruential generator: the same sounds on every machine.
    double NextNoise() {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
        m_Seed = m_Seed * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat soonest in such a generator. The
        // remaining 24 bits, divided by 2^23 and less 1, span -1 up to just under 1.
        return static_cast<double>(m_Seed >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

    std::vector<float> m_Samples;
    // Each Sound starts from the same seed, so an effect's noise does not depend on which effects
    // were made before it. A second Noise call on one Sound continues the sequence.
    uint32_t m_Seed = 0x5eed1234u;
};

// Equal-tempered pitch of a note counted in semitones from A4 (440 Hz).
double Note(int semitones) {
    // Twelve semitones double the frequency, so Note(12) is 880 Hz and Note(-12) is 220 Hz.
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

// The number becomes the file name, so it must be unique; what appears only in messages. The sound
// is not built until make is called.
struct Effect {
    int number;
    const char* what;
    std::function<Sound()> make;
};

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects = {
        {1, "countdown beep",
         [] {
             Sound s(0.25);
             s.Tone(0.0, 0.25, 880, 880, 1.0, 0.005, 12, 2);
             return s;
         }},
        {2, "collect chime",
         [] {
             Sound s(0.45);
             s.Tone(0.0, 0.25, Note(7), Note(7), 0.8, 0.003, 10, 2);
             s.Tone(0.08, 0.37, Note(12), Note(12), 0.9, 0.003, 8, 2);
             return s;
         }},
        {3, "slide",
         [] {
             Sound s(0.8);
             s.Noise(0.0, 0.8, 0.35, 0.05, 1.0, 0.05, 2.5);
             s.Tone(0.0, 0.8, 320, 180, 0.15, 0.05, 3);
             return s;
         }},
        {4, "ribbon",
         [] {
             Sound s(0.9);
             s.Noise(0.0, 0.12, 0.9, 0.4, 1.0, 0.001, 25);
             for (int i = 0; i < 5; ++i)
                 s.Tone(0.05 + 0.07 * i, 0.5, Note(12 + 2 * i), Note(19 + 2 * i), 0.25, 0.01, 6);
             return s;
         }},
        {5, "click",
         [] {
             Sound s(0.05);
             s.Tone(0.0, 0.05, 2000, 1400, 1.0, 0.001, 80);
             return s;
         }},
        {6, "win fanfare",
         [] {
             Sound s(1.4);
             const int notes[] = {3, 7, 10, 15};
             // Each note is shortened by its own delay, so all four end together at 1.4 s; the
             // last decays more slowly and rings out over the others.
             for (int i = 0; i < 4; ++i)
                 s.Tone(0.14 * i, 1.4 - 0.14 * i, Note(notes[i]), Note(notes[i]), 0.6, 0.01,
                        i == 3 ? 2.0 : 5.0, 3);
             return s;
         }},
        {7, "lose",
         [] {
             Sound s(1.2);
             const int notes[] = {3, 2, 1, -2};
             // The first three notes last 0.28 s but start 0.25 s apart, so each one's closing
             // fade is covered by the next. The last starts at 0.75 s and ends with the buffer.
             for (int i = 0; i < 4; ++i)
                 s.Tone(0.25 * i, i == 3 ? 0.45 : 0.28, Note(notes[i] - 12), Note(notes[i] - 12.3), 0.7, 0.01,
                        2.5, 3);
             return s;
         }},
        {8, "crash",
         [] {
             Sound s(0.7);
             s.Noise(0.0, 0.7, 0.8, 0.1, 1.0, 0.001, 5);
             s.Tone(0.0, 0.4, 120, 45, 0.8, 0.002, 8);
             return s;
         }},
        {9, "tick",
         [] {
             Sound s(0.08);
             s.Tone(0.0, 0.08, 1200, 1200, 1.0, 0.001, 45, 2);
             return s;
         }},
        {10, "colour swoosh",
         [] {
             Sound s(0.5);
             s.Noise(0.0, 0.5, 0.05, 0.6, 1.0, 0.2, 4);
             return s;
         }},
        {11, "progress ding",
         [] {
             Sound s(0.6);
             s.Tone(0.0, 0.6, Note(19), Note(19), 1.0, 0.002, 6);
             // This overtone is not a whole multiple of the base pitch, so the harmonics argument
             // could not produce it. It decays twice as fast, leaving the plain tone to ring on.
             s.Tone(0.0, 0.6, Note(19) * 2.76, Note(19) * 2.76, 0.3, 0.002, 12);
             return s;
         }},
        {12, "gold coin",
         [] {
             Sound s(0.32);
             s.Tone(0.0, 0.08, Note(14), Note(14), 0.7, 0.002, 4, 4);
             // Starting at 0.07 s, this note comes in just as the first begins its 10 ms fade, so
             // there is no gap between them.
             s.Tone(0.07, 0.25, Note(19), Note(19), 0.7, 0.002, 9, 4);
             return s;
         }},
        {13, "skin change",
         [] {
             Sound s(0.5);
             s.Tone(0.0, 0.5, 300, 1200, 0.8, 0.02, 3, 3);
             s.Noise(0.0, 0.3, 0.2, 0.5, 0.3, 0.05, 8);
             return s;
         }},
        {14, "home",
         [] {
             Sound s(0.8);
             const int chord[] = {-9, -5, -2, 3};
             for (int n : chord) s.Tone(0.0, 0.8, Note(n), Note(n), 0.4, 0.06, 3, 2);
             return s;
         }},
        {15, "note pop",
         [] {
             Sound s(0.12);
             s.Tone(0.0, 0.12, 660, 990, 1.0, 0.002, 30, 2);
             return s;
         }},
        {16, "boom",
         [] {
             Sound s(0.9);
             s.Tone(0.0, 0.9, 90, 35, 1.0, 0.003, 4);
             s.Noise(0.0, 0.6, 0.5, 0.05, 0.6, 0.001, 7);
             return s;
         }},
    };
    return effects;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: quorrand-make-sounds OUT_DIR\n");
        // With two arguments this point is reached only through --help, which counts as success; a
        // wrong argument count returns 2.
        return argc == 2 ? 0 : 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    // A directory that already exists is not an error, so the tool can be run again on the same
    // place.
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const Effect& e : Effects()) {
        const std::vector<unsigned char> ogg = tools::EncodeOggVorbis(e.make().Normalised(), 1, kRate, 0.3f);
        const fs::path file = out / (std::to_string(e.number) + ".ogg");
        // An empty encoding counts as failure. The first failure ends the run, and files written
        // before it stay in place.
        if (ogg.empty() || !tools::WriteBytes(file, ogg)) {
            std::fprintf(stderr, "cannot write %s (%s)\n", file.string().c_str(), e.what);
            return 1;
        }
        std::printf("%s: %s\n", file.filename().string().c_str(), e.what);
    }
    return 0;
}
