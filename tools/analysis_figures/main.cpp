// quorrand-analysis-figures: treats a content folder's songs as files from outside. Each
// song's audio is decoded with the engine's Vorbis decoder, analysed and charted as an
// import would (its own chart unseen), and one JSON line per song compares the result
// with the song list and the song's own chart: the detected tempo against `bpm`, and how
// many generated notes fall within 50 ms of a beat (the song's `bpm` grid from 0) or of a
// row of its own chart.
//
//   quorrand-analysis-figures CONTENT_DIR [easy|normal|hard]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/VorbisDecoder.h"
#include "import/ChartGenerator.h"
#include "music_analysis/Analysis.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Measures generated charts against reference times, one song at a time: audio is mixed to mono,
// analysed and turned into a chart, and only then is the song's own chart read to build the sorted
// marks that notes are compared with. A song whose audio cannot be opened is skipped and makes the
// exit status 1, while the rest are still reported. Results go to standard output and errors to
// standard error, so the output can be read line by line as JSON.
constexpr double kNear = 0.050;

bool DecodeMono(const fs::path& path, std::vector<float>& mono, int& rate) {
    std::string error;
    auto decoder = engine::VorbisDecoder::OpenFile(path.string(), &error);
    if (!decoder) {
        std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
        return false;
    }
    rate = decoder->GetFrequency();
    const int channels = decoder->GetChannels();
    // Read counts frames, not samples, so the buffer holds 4096 frames of every channel: 8192
    // floats for stereo, with frame 10 at indices 20 and 21.
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    for (long long n; (n = decoder->Read(block.data(), 4096)) > 0;)
        for (long long i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += block[static_cast<std::size_t>(i * channels + c)];
            // Dividing by the channel count gives the average, so the mix stays within the range
            // of its inputs: 0.5 and -0.1 become 0.2.
            mono.push_back(sum / static_cast<float>(channels));
        }
    return true;
}

// Needs ascending input. It finds the first mark not earlier than t - kNear and tests only that
// one, since later marks are further on. For t = 1.00 and marks 0.90, 0.97 and 1.20 it lands on
// 0.97 and succeeds; without 0.97 it lands on 1.20, past 1.05, and fails. An empty list gives
// false.
bool Near(const std::vector<double>& sorted, double t) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), t - kNear);
    return it != sorted.end() && *it <= t + kNear;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [easy|normal|hard]\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    const std::string level = argc == 3 ? argv[2] : "normal";
    const CarGame::ImportDifficulty difficulty = level == "easy"   ? CarGame::ImportDifficulty::Easy
                                                 : level == "hard" ? CarGame::ImportDifficulty::Hard
                                                                   : CarGame::ImportDifficulty::Normal;
    std::ifstream listFile(content / "songs.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which is
    // not an array, so the one check below covers those cases too.
    const json songs = json::parse(listFile, nullptr, false);
    if (!songs.is_array()) {
        std::fprintf(stderr, "%s: no song list\n", (content / "songs.json").string().c_str());
        return 1;
    }
    int status = 0;
    for (const json& song : songs) {
        const int id = song.value("id", 0);
        const double bpm = song.value("bpm", 0.0);
        std::vector<float> mono;
        int rate = 0;
        if (!DecodeMono(content / "audio" / (std::to_string(id) + ".ogg"), mono, rate)) {
            status = 1;
            continue;
        }
        // The clock covers the analysis alone; decoding and chart generation stay outside it.
        const auto start = std::chrono::steady_clock::now();
        const music_analysis::Analysis a = music_analysis::Analyze(mono.data(), mono.size(), rate);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The generator receives the analysis and difficulty, not the listed tempo, so the
        // comparison below stays independent.
        const CarGame::GeneratedChart chart = CarGame::GenerateChart({&a, difficulty, {}});

        std::vector<double> marks;  // the beat grid and the own chart's rows, seconds
        // At 120 bpm the marks are 0, 0.5, 1.0 and so on. The bpm test skips the grid when no
        // tempo is listed and keeps the step positive, without which the loop could not advance.
        for (double t = 0; bpm > 0 && t <= a.duration; t += 60.0 / bpm) marks.push_back(t);
        std::ifstream ownFile(content / "charts" / (std::to_string(id) + ".json"));
        // A song without a readable chart of its own is measured against the beat grid alone.
        const json own = json::parse(ownFile, nullptr, false);
        if (own.is_array())
            for (const json& row : own) marks.push_back(row.value("st", 0) / 1000.0);
        // The rows were appended after the grid, so the two have to be merged into one order for
        // Near's binary search.
        std::sort(marks.begin(), marks.end());
        int notes = 0, near = 0;
        for (const json& row : json::parse(chart.json))
            if (row["t"] == 0) {
                ++notes;
                near += Near(marks, row["st"].get<int>() / 1000.0) ? 1 : 0;
            }
        // Percentages are scaled by ten before rounding to keep one decimal: 45 of 48 notes gives
        // 937.5, rounded to 938, so 93.8. Zero also stands for no listed tempo or no notes. The
        // speed figure is song length over analysis time, so 180 seconds analysed in 2 gives 90.
        const json line = {
            {"song", id},
            {"title", song.value("name", "")},
            {"seconds", std::round(a.duration * 10) / 10},
            {"bpm", bpm},
            {"detected_bpm", std::round(a.bpm * 100) / 100},
            {"bpm_error_percent", bpm > 0 ? std::round(std::fabs(a.bpm - bpm) / bpm * 1000) / 10 : 0.0},
            {"beats", a.beats.size()},
            {"onsets", a.onsets.size()},
            {"sections", a.sections.size()},
            {"sustains", a.sustains.size()},
            {"difficulty", level},
            {"notes", notes},
            {"notes_near_beat_or_row", near},
            {"near_percent", notes > 0 ? std::round(1000.0 * near / notes) / 10 : 0.0},
            {"obstacles", chart.obstacles},
            {"gold", chart.gold},
            {"cups", chart.cups},
            {"keys", chart.keys},
            {"doors", chart.doors},
            {"platforms", chart.platforms},
            {"analysis_x_real_time", std::round(a.duration / std::max(seconds, 1e-9))}};
        std::printf("%s\n", line.dump().c_str());
    }
    return status;
}
