// Plays a dense level headless through the real game (start-up, song loading, the level
// build, the lead-in, the run to its end) and reports how much faster than real time it
// runs and how many heap allocations the run itself makes.
//
//   build/bin/quorrand_bench --benchmark_filter=DenseLevel
//
// Counters: sim_s_per_wall_s (simulated seconds of the run per wall second),
// run_allocations (every operator new while the run is active, after its first second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>


#include "common/DenseChart.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/road/RoadEntity.h"
#include "sdk/ContentService.h"
#ifdef QUORRAND_BENCH_COUNTS_ALLOCATIONS
#include "support/AllocationCounter.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifndef QUORRAND_BENCH_SHARE_DIR
#define QUORRAND_BENCH_SHARE_DIR ""
#endif

struct EndWatch {
    bool ended = false;
    void OnEnd() { ended = true; }
};

void BM_DenseLevel(benchmark::State& state) {
    const fs::path share = QUORRAND_BENCH_SHARE_DIR;
    const fs::path work = fs::temp_directory_path() / ("quorrand-bench-" + std::to_string(::getpid()));
    int rows = 0;
    double simSeconds = 0.0, wallSeconds = 0.0;
    size_t allocations = 0;
    for (auto _ : state) {
        fs::remove_all(work);
        fs::create_directories(work / "content" / "charts");
        fs::copy(share / "content", work / "content", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string chart = tools::DenseChart(rows);
        std::ofstream(work / "content" / "charts" / "1.json", std::ios::trunc) << chart;
        {
            CarGame::GameScene::ResetDataManagersForTests();
            engine::HeadlessHost host({.framesPerSecond = 60,
                                       .assetsDir = (share / "assets").string(),
                                       .dataDir = (work / "data").string()});
            auto content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(),
                                                         {(work / "content").string()});
            CarGame::GameRoot* root = CarGame::GameSceneBuilder::Build(host.GetScene());
            EndWatch watch;
            auto onEnd = CarGame::Action<>::Bind(&watch, &EndWatch::OnEnd);
            CarGame::EventManager::OnEndGame.AddEventHandler(onEnd);
            host.RunUntil([&] { return root->m_RoadCtrl != nullptr && root->GameTimer == 0.0f &&
                                       host.GetScene().FindObjectOfType<CarGame::RoadEntity>() != nullptr; },
                          3000);
            CarGame::EventManager::OnReadyGame.BroadCastEvent();
            host.RunUntil([&] { return root->IsBeginGame && root->GameTimer > 1.0f; }, 600);
            // Hearts enough for a car nobody steers: the run goes on to the ending.
            CarGame::GameDataMgr::Instance()->OnChangeHeartNum(1 << 20);

            const auto start = std::chrono::steady_clock::now();
            const float clockAtStart = root->GameTimer;
#ifdef QUORRAND_BENCH_COUNTS_ALLOCATIONS
            testing_support::AllocationCounter::Start();
#endif
            host.RunUntil([&] { return watch.ended || !root->IsBeginGame; }, 60 * 240);
#ifdef QUORRAND_BENCH_COUNTS_ALLOCATIONS
            allocations = testing_support::AllocationCounter::Stop();
#endif
            wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            simSeconds = root->GameTimer - clockAtStart;
            CarGame::EventManager::OnEndGame.RemoveEventHandler(onEnd);
            CarGame::GameScene::Install(nullptr);
        }
        fs::remove_all(work);
    }
    state.counters["chart_rows"] = rows;
    state.counters["sim_seconds"] = simSeconds;
    state.counters["sim_s_per_wall_s"] = wallSeconds > 0 ? simSeconds / wallSeconds : 0.0;
    state.counters["run_allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_DenseLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
