// One driving frame of the dense level, game logic only (headless, no renderer): the
// level is built and started once, then each iteration runs one 1/60 s frame of the run.
// Reports the median and the 99th percentile of the frame times.
//
//   build/bin/quorrand_bench --benchmark_filter=DrivingFrame
//
// Counters: p50_us and p99_us (microseconds per frame), frames (frames measured).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DenseChart.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/road/RoadEntity.h"
#include "sdk/ContentService.h"

namespace {

namespace fs = std::filesystem;

#ifndef QUORRAND_BENCH_SHARE_DIR
#define QUORRAND_BENCH_SHARE_DIR ""
#endif

// Frames measured: 100 s of the song's 192, all of them inside the run.
constexpr int kFrames = 6000;

void BM_DrivingFrame(benchmark::State& state) {
    const fs::path share = QUORRAND_BENCH_SHARE_DIR;
    const fs::path work = fs::temp_directory_path() / ("quorrand-frame-bench-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "content" / "charts");
    fs::copy(share / "content", work / "content",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    int rows = 0;
    std::ofstream(work / "content" / "charts" / "1.json", std::ios::trunc) << tools::DenseChart(rows);

    std::vector<double> micros;
    micros.reserve(kFrames);
    {
        CarGame::GameScene::ResetDataManagersForTests();
        engine::HeadlessHost host({.framesPerSecond = 60,
                                   .assetsDir = (share / "assets").string(),
                                   .dataDir = (work / "data").string()});
        auto content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(),
                                                     {(work / "content").string()});
        CarGame::GameRoot* root = CarGame::GameSceneBuilder::Build(host.GetScene());
        host.RunUntil(
            [&] {
                return root->m_RoadCtrl != nullptr && root->GameTimer == 0.0f &&
                       host.GetScene().FindObjectOfType<CarGame::RoadEntity>() != nullptr;
            },
            3000);
        CarGame::EventManager::OnReadyGame.BroadCastEvent();
        host.RunUntil([&] { return root->IsBeginGame && root->GameTimer > 1.0f; }, 600);
        // Hearts enough for a car nobody steers: every measured frame is a driving one.
        CarGame::GameDataMgr::Instance()->OnChangeHeartNum(1 << 20);
        if (!root->IsBeginGame) state.SkipWithError("the level did not start");

        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            host.RunFrame();
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        if (!root->IsBeginGame) state.SkipWithError("the run ended before the last measured frame");
        CarGame::GameScene::Install(nullptr);
    }
    fs::remove_all(work);

    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros.empty() ? 0.0 : micros[static_cast<size_t>(q * (micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["frames"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
