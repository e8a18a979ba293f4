// The audio analysis of a four-minute song, alone and with the chart made from it.
// `x_real_time` is seconds of audio analysed per wall second (the aim: 100 or more).
#include <benchmark/benchmark.h>

#include <vector>

#include "import/ChartGenerator.h"
#include "music_analysis/Analysis.h"
#include "support/SyntheticSong.h"

namespace {

constexpr double kSongSeconds = 240;

// Built on the first call and then shared by both benchmarks. They fetch it before their timed
// loops, so making the song is not measured.
const std::vector<float>& FourMinuteSong() {
    static const std::vector<float> song = test_audio::ShapedSong(128, kSongSeconds);
    return song;
}

void BM_AnalyzeFourMinuteSong(benchmark::State& state) {
    const std::vector<float>& song = FourMinuteSong();
    for (auto _ : state) {
        // The result is handed to DoNotOptimize so the compiler cannot drop the analysis as
        // unused.
        music_analysis::Analysis a = music_analysis::Analyze(song.data(), song.size(), test_audio::kRate);
        benchmark::DoNotOptimize(a);
    }
    // kIsRate divides the total by the elapsed time: 10 iterations are 2400 s of audio, and if
    // they take 20 s the counter shows 120.
    state.counters["x_real_time"] = benchmark::Counter(kSongSeconds * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
// UseRealTime makes that elapsed time wall time instead of CPU time.
BENCHMARK(BM_AnalyzeFourMinuteSong)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyzeAndChartFourMinuteSong(benchmark::State& state) {
    const std::vector<float>& song = FourMinuteSong();
    for (auto _ : state) {
        // Analysed anew in each iteration, so the time covers both steps; the chart request points
        // at this result, which outlives the call.
        const music_analysis::Analysis a =
            music_analysis::Analyze(song.data(), song.size(), test_audio::kRate);
        CarGame::GeneratedChart chart = CarGame::GenerateChart({&a, CarGame::ImportDifficulty::Hard, {}});
        benchmark::DoNotOptimize(chart);
    }
    state.counters["x_real_time"] = benchmark::Counter(kSongSeconds * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyzeAndChartFourMinuteSong)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
