// Tween updates: 1000 running tweens per update, and the create/kill churn of pooled
// tweens in steady state.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kRunning = 1000;

// 1000 transforms each moved by a looping tween; one iteration is one frame's update.
void BM_Update1000RunningMoves(benchmark::State& state) {
    engine::Scene scene;
    engine::TweenManager tweens;
    for (int i = 0; i < kRunning; ++i) {
        engine::Transform& t = scene.CreateGameObject("mover")->GetTransform();
        tweens.LocalMove(t, {static_cast<float>(i), 1.0f, 2.0f}, 1.0f + 0.001f * static_cast<float>(i))
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
    }
    for (auto _ : state) tweens.Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_Update1000RunningMoves);

// The same count of plain float tweens, to see the cost of the transform writes apart.
void BM_Update1000RunningFloats(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<float> values(kRunning, 0.0f);
    for (float& v : values) {
        float* p = &v;
        tweens
            .To<float>(
                p, [p] { return *p; }, [p](float f) { *p = f; }, 1.0f, 1.0f)
            .SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
    }
    for (auto _ : state) tweens.Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kRunning);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000RunningFloats);

// Steady-state churn: 100 tweens made, updated once and killed by target per iteration.
void BM_CreateUpdateKill100(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<float> values(100, 0.0f);
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            tweens.To<float>(
                p, [p] { return *p; }, [p](float f) { *p = f; }, 1.0f, 0.5f);
        }
        tweens.Update(1.0f / 60.0f);
        for (float& v : values) tweens.Kill(&v);
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["pool"] = static_cast<double>(tweens.GetPoolSize());
}
BENCHMARK(BM_CreateUpdateKill100);

// Kill(target) among 1000 running tweens: the cost of the scan.
void BM_KillOneTargetAmong1000(benchmark::State& state) {
    engine::TweenManager tweens;
    std::vector<float> values(kRunning + 1, 0.0f);
    for (int i = 0; i < kRunning; ++i) {
        float* p = &values[static_cast<size_t>(i)];
        tweens
            .To<float>(
                p, [p] { return *p; }, [p](float f) { *p = f; }, 1.0f, 1.0f)
            .SetLoops(engine::kInfiniteLoops);
    }
    float* victim = &values.back();
    for (auto _ : state) {
        tweens.To<float>(
            victim, [victim] { return *victim; }, [victim](float f) { *victim = f; }, 1.0f, 1.0f);
        benchmark::DoNotOptimize(tweens.Kill(victim));
    }
}
BENCHMARK(BM_KillOneTargetAmong1000);

}  // namespace
