// quorrand-make-content: writes the built-in content folder (song list, charts, song
// audio, covers) from the song descriptions below. The audio is synthesised here: a
// beat, a bass line and an arpeggio in each song's tempo and key; the charts follow the
// beats. Output is deterministic, so the committed folder can always be remade.
//
//   quorrand-make-content OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "common/OggVorbisWriter.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

struct Song {
    int id;
    const char* name;
    const char* singer;
    int unlockType;  // 0 free, 3 extra, 4 needs unlocking
    int unlockNum;
    int hard;  // 1 easy, 2 hard, 3 expert
    int tag;   // 0 normal, 1 new, 2 hot
    float bpm;
    double seconds;
    double rootHz;              // key
    std::vector<int> scale;     // semitones of the arpeggio
    std::vector<int> cardType;
    unsigned char colour[3];    // cover colour
};

const std::vector<Song> kSongs = {
    {1, "Neon Dawn", "Quorrand Band", 0, 0, 1, 1, 100.0f, 40.0, 220.0, {0, 4, 7, 12}, {1, 4}, {255, 120, 60}},
    {2, "Copper Highway", "The Lane Changers", 3, 0, 2, 0, 128.0f, 40.0, 196.0, {0, 3, 7, 10}, {3}, {60, 200, 180}},
    {3, "Night Circuit", "Quorrand Band", 4, 200, 3, 2, 150.0f, 40.0, 174.6, {0, 2, 3, 7, 9}, {3, 4}, {150, 80, 255}},
};

// A small deterministic noise source for the hi-hats.
struct Lcg {
    unsigned state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

std::vector<float> Synthesise(const Song& s) {
    const size_t frames = static_cast<size_t>(s.seconds * kRate);
    std::vector<float> out(frames, 0.0f);
    const double beat = 60.0 / s.bpm;
    Lcg noise;
    const int chord[] = {0, 5, 7, 3};  // bass roots, one per bar
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double inBeat = std::fmod(t, beat);
        const int beatIndex = static_cast<int>(t / beat);
        const int bar = beatIndex / 4;
        double v = 0.0;
        // Kick on every beat: a falling sine with a fast decay.
        if (inBeat < 0.18) {
            double f = 55.0 + 60.0 * std::exp(-inBeat * 30.0);
            v += 0.55 * std::sin(2 * kPi * f * inBeat) * std::exp(-inBeat * 18.0);
        }
        // Hi-hat on the off-beat.
        const double off = std::fmod(t + beat / 2, beat);
        if (off < 0.03) v += 0.12 * noise.Next() * (1.0 - off / 0.03);
        // Bass: the bar's root, an octave down.
        const double bassHz = s.rootHz / 2 * std::pow(2.0, chord[bar % 4] / 12.0);
        v += 0.18 * std::sin(2 * kPi * bassHz * t) * (0.6 + 0.4 * std::exp(-inBeat * 4.0));
        // Arpeggio: two notes per beat climbing the scale.
        const int step = static_cast<int>(t / (beat / 2));
        const int semis = s.scale[static_cast<size_t>(step) % s.scale.size()] + chord[bar % 4];
        const double leadHz = s.rootHz * 2 * std::pow(2.0, semis / 12.0);
        const double inHalf = std::fmod(t, beat / 2);
        v += 0.14 * (std::sin(2 * kPi * leadHz * t) + 0.3 * std::sin(4 * kPi * leadHz * t)) * std::exp(-inHalf * 6.0);
        // Fade in and out.
        const double fade = std::min({1.0, t / 0.5, (s.seconds - t) / 1.5});
        out[i] = static_cast<float>(std::clamp(v * fade, -1.0, 1.0));
    }
    return out;
}

struct Row {
    int t = 0, st = 0, et = 0, v = 0, b = 0, l = 3, y = 0;
};

Row Prop(int kind, int lane = 3, int operand = 0) {
    Row r;
    r.t = kind;
    r.l = lane;
    r.v = operand;
    return r;
}

// Notes on the beat flowing across the lanes, obstacles away from them, cups spread over
// the song, and one of every other prop kind at its own moment.
std::vector<Row> Chart(const Song& s) {
    std::vector<Row> rows;
    const double beatMs = 60000.0 / s.bpm;
    const int firstBeat = 4, lastBeat = static_cast<int>((s.seconds - 4.0) * 1000.0 / beatMs);
    const int span = lastBeat - firstBeat;
    auto at = [&](double fraction) { return firstBeat + static_cast<int>(span * fraction); };
    auto ms = [&](int beat) { return static_cast<int>(std::lround(beat * beatMs)); };
    auto laneOf = [](int beat) { return 3 + static_cast<int>(std::lround(2.0 * std::sin(beat / 5.0))); };

    std::vector<int> special;
    auto place = [&](double fraction, Row r) {
        int beat = at(fraction);
        r.st = ms(beat);
        rows.push_back(r);
        special.push_back(beat);
    };
    place(0.25, Prop(3, 2));  // cups
    place(0.50, Prop(3, 4));
    place(0.90, Prop(3, 3));
    place(0.15, Prop(8, 3, 20));  // speed doors with their operands
    place(0.35, Prop(9, 3, 10));
    place(0.55, Prop(10, 3, 2));
    place(0.72, Prop(11, 3, 2));
    place(0.20, Prop(6));  // car and colour doors
    place(0.40, Prop(7));
    place(0.62, Prop(12));
    place(0.80, Prop(13));
    place(0.60, Prop(14, 1));  // a key
    {
        Row dive = Prop(2);
        int beat = at(0.45);
        dive.st = ms(beat);
        dive.et = ms(beat + 4);
        rows.push_back(dive);
        for (int k = 0; k <= 4; ++k) special.push_back(beat + k);
        Row gap = Prop(5);
        beat = at(0.85);
        gap.st = ms(beat);
        gap.et = ms(beat + 2);
        rows.push_back(gap);
        for (int k = 0; k <= 2; ++k) special.push_back(beat + k);
    }
    for (int beat = firstBeat; beat <= lastBeat; ++beat) {
        if (std::find(special.begin(), special.end(), beat) != special.end()) continue;
        Row note = Prop(0);
        note.st = ms(beat);
        note.l = laneOf(beat);
        note.b = beat % 16 == 0 ? 1 : 0;
        rows.push_back(note);
        if (beat % 8 == 4) {  // an obstacle two lanes away from the note
            Row red = Prop(1);
            red.st = ms(beat);
            red.l = note.l <= 3 ? note.l + 2 : note.l - 2;
            rows.push_back(red);
        }
        if (beat % 12 == 6) {  // gold beside the flow
            Row gold = Prop(4);
            gold.st = ms(beat);
            gold.l = note.l == 1 ? 2 : note.l - 1;
            rows.push_back(gold);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.st < b.st; });
    return rows;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

bool WriteCover(const fs::path& path, const unsigned char rgb[3]) {
    const int w = 256, h = 256;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Concentric rings over a diagonal gradient.
            double dx = x - w / 2.0, dy = y - h / 2.0;
            double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 9.0);
            double grad = (x + y) / double(w + h);
            unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::clamp(rgb[c] * (0.35 + 0.45 * ring + 0.2 * grad), 0.0, 255.0));
            p[3] = 255;
        }
    return stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    for (const char* sub : {"charts", "audio", "covers"}) fs::create_directories(out / sub, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    ordered_json list = ordered_json::array();
    int level = 1;
    for (const Song& s : kSongs) {
        list.push_back({{"id", s.id},
                        {"level", level++},
                        {"name", s.name},
                        {"singer", s.singer},
                        {"section", 0},
                        {"song_type", 0},
                        {"unlock_type", s.unlockType},
                        {"unlock_num", s.unlockNum},
                        {"hard", s.hard},
                        {"tag", s.tag},
                        {"bpm", s.bpm},
                        {"speed", 1.0},
                        {"card_type", s.cardType},
                        {"cover", s.id}});
        // One row a line: charts stay readable and their diffs small.
        std::string chart = "[\n";
        int id = 1;
        for (const Row& r : Chart(s)) {
            if (id > 1) chart += ",\n";
            chart += " " + ordered_json{{"ID", id++}, {"t", r.t}, {"st", r.st}, {"et", r.et}, {"v", r.v}, {"b", r.b},
                                        {"l", r.l}, {"y", r.y}}.dump();
        }
        chart += "\n]";
        const std::string idText = std::to_string(s.id);
        std::vector<unsigned char> ogg = tools::EncodeOggVorbis(Synthesise(s), 1, kRate, 0.2f);
        if (ogg.empty() || !tools::WriteBytes(out / "audio" / (idText + ".ogg"), ogg) ||
            !WriteText(out / "charts" / (idText + ".json"), chart + "\n") ||
            !WriteCover(out / "covers" / (idText + ".png"), s.colour)) {
            std::fprintf(stderr, "failed writing song %d\n", s.id);
            return 1;
        }
    }
    if (!WriteText(out / "songs.json", list.dump(2) + "\n")) return 1;
    std::printf("wrote %zu songs to %s\n", kSongs.size(), out.string().c_str());
    return 0;
}
