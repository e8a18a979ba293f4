// quorrand-make-content: writes the built-in content folder (song list, charts, song
// audio, covers). Each song is composed here from its plan (drums, bass, chords, lead),
// synthesised and encoded as Ogg Vorbis, and charted from its own melody and beats.
// Output is deterministic, so the committed folder can always be remade.
//
//   quorrand-make-content OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/OggVorbisWriter.h"
#include "make_content/Charter.h"
#include "make_content/Composer.h"
#include "make_content/Cover.h"
#include "make_content/Synth.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr int kRate = 32000;
constexpr float kQuality = 0.3f;

// Binary mode keeps line ends as written, so the bytes are the same on every platform.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

// One row a line: charts stay readable and their diffs small.
std::string ChartText(const std::vector<composer::ChartRow>& rows) {
    std::string chart = "[\n";
    int id = 1;
    for (const composer::ChartRow& r : rows) {
        // The separator goes before every row but the first, so no comma trails the last one. With
        // no rows the text is still a valid empty array.
        if (id > 1) chart += ",\n";
        // ordered_json keeps the keys in the order given here; IDs count up from 1.
        chart += " " + ordered_json{{"ID", id++}, {"t", r.t}, {"st", r.st}, {"et", r.et}, {"v", r.v}, {"b", r.b},
                                    {"l", r.l}, {"y", r.y}}
                           .dump();
    }
    return chart + "\n]\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2, a failure while working with 1.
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
    // The level is the song's position counted from 1; the cover motif below is the same position
    // counted from 0.
    int level = 1;
    for (const composer::SongPlan& plan : composer::BuiltInSongs()) {
        list.push_back({{"id", plan.id},
                        {"level", level},
                        {"name", plan.name},
                        {"singer", plan.singer},
                        {"section", 0},
                        {"song_type", 0},
                        {"unlock_type", plan.unlockType},
                        {"unlock_num", plan.unlockNum},
                        {"hard", plan.hard},
                        {"tag", plan.tag},
                        {"bpm", plan.bpm},
                        {"speed", 1.0},
                        {"card_type", plan.cardType},
                        {"cover", plan.id}});
        // Chart and audio are both made from this one score, which keeps the notes on the same
        // times as the music.
        const composer::Score score = composer::Composer::Compose(plan);
        const std::vector<composer::ChartRow> chart = composer::Charter::Write(plan, score);
        // A fresh Synth for each song restarts the noise from its fixed seed, so one song's audio
        // does not depend on those rendered before it.
        const std::vector<float> samples = composer::Synth(kRate, plan).Render(score);
        const std::string idText = std::to_string(plan.id);
        const std::vector<unsigned char> ogg = tools::EncodeOggVorbis(samples, 1, kRate, kQuality);
        // Stops at the first step that fails: audio, then chart, then cover. Files already written
        // stay in place.
        if (ogg.empty() || !tools::WriteBytes(out / "audio" / (idText + ".ogg"), ogg) ||
            !WriteText(out / "charts" / (idText + ".json"), ChartText(chart)) ||
            !composer::Cover::Write(out / "covers" / (idText + ".png"), plan, level - 1)) {
            std::fprintf(stderr, "failed writing song %d\n", plan.id);
            return 1;
        }
        std::printf("song %d \"%s\": %.1f s, %zu rows, %zu bytes of audio\n", plan.id, plan.name.c_str(), score.length,
                    chart.size(), ogg.size());
        ++level;
    }
    // The list is written last, after the files of every song, so a run that fails on a song
    // leaves songs.json as it was.
    if (!WriteText(out / "songs.json", list.dump(2) + "\n")) return 1;
    std::printf("wrote %zu songs to %s\n", composer::BuiltInSongs().size(), out.string().c_str());
    return 0;
}
