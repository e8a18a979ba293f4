// quorrand-make-dense-song: copies a content folder and turns its first song into the
// dense three-minute song (the dense chart and three minutes of a plain beat), for the
// runner's allocation check and for anyone measuring a busy level.
//
//   quorrand-make-dense-song --from CONTENT_DIR --out DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DenseChart.h"
#include "common/OggVorbisWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;

// A kick on every beat of 120 BPM and a soft tone under it, as long as the chart.
std::vector<float> Beat(double seconds) {
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(frames, 0.0f);
    const double beat = 0.5;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double in = std::fmod(t, beat);
        double v = 0.1 * std::sin(2 * std::numbers::pi * 220.0 * t);
        if (in < 0.15) v += 0.5 * std::sin(2 * std::numbers::pi * (50.0 + 60.0 * std::exp(-in * 30.0)) * in) *
                            std::exp(-in * 18.0);
        out[i] = static_cast<float>(v);
    }
    return out;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "quorrand-make-dense-song: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path from, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--from" || a == "--out") && i + 1 < argc) {
            (a == "--from" ? from : out) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quorrand-make-dense-song --from CONTENT_DIR --out DIR\n");
            return 2;
        }
    }
    if (from.empty() || out.empty()) {
        std::fprintf(stderr, "usage: quorrand-make-dense-song --from CONTENT_DIR --out DIR\n");
        return 2;
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    fs::copy(from, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail("cannot copy " + from.string() + ": " + ec.message());

    std::ifstream listFile(out / "songs.json");
    nlohmann::json songs = nlohmann::json::parse(listFile, nullptr, false);
    if (!songs.is_array() || songs.empty() || !songs[0].contains("id")) return Fail("the song list has no first song");
    const std::string id = std::to_string(songs[0]["id"].get<int>());
    songs[0]["bpm"] = 120.0;
    std::ofstream(out / "songs.json", std::ios::trunc) << songs.dump(2) << "\n";

    int rows = 0;
    std::ofstream(out / "charts" / (id + ".json"), std::ios::trunc) << tools::DenseChart(rows);
    const std::vector<unsigned char> ogg =
        tools::EncodeOggVorbis(Beat(tools::kDenseChartEndMs / 1000.0 + 4.0), 1, kRate, 0.1f);
    if (ogg.empty() || !tools::WriteBytes(out / "audio" / (id + ".ogg"), ogg)) return Fail("cannot write the audio");
    std::printf("song %s: %d chart rows, %d s\n", id.c_str(), rows, tools::kDenseChartEndMs / 1000 + 4);
    return 0;
}
