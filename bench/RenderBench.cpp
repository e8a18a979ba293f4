// Frames of the built level drawn by both renderers at 540 x 1080 into an offscreen GL
// context (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise).
//
//   build/bin/quorrand_bench --benchmark_filter=LevelFrame
//
// Counters: fps (frames drawn per wall second, each ended with glFinish so the GPU work
// counts), ms_per_frame, ui_ms_per_frame (the UI's share), texture_uploads (during the
// timed frames; 0 or a few in a steady level) and draw_calls of the last frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine_gl/LevelScene.h"

#ifndef QUORRAND_BENCH_SHARE_DIR
#define QUORRAND_BENCH_SHARE_DIR ""
#endif

namespace {

void BM_LevelFrame(benchmark::State& state) {
    constexpr int kW = 540, kH = 1080;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        state.SkipWithError(SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    {
        engine_gl_test::LevelScene level(QUORRAND_BENCH_SHARE_DIR, kW, kH);
        engine::GlTextureCache textures;
        engine::SceneRenderer scene3d(textures);
        engine::UiRenderer ui(textures);
        std::string error;
        if (!level.BuildLevel(true) || !scene3d.Init(error) || !ui.Init(error)) {
            state.SkipWithError(error.empty() ? "the level did not get built" : error.c_str());
        } else {
            int frames = 0;
            double seconds = 0.0, uiSeconds = 0.0;
            const size_t uploadsBefore = textures.GetUploadCount();
            for (auto _ : state) {
                level.host->RunFrame();
                const auto start = std::chrono::steady_clock::now();
                scene3d.Render(level.GetScene(), kW, kH);
                glFinish();
                const auto mid = std::chrono::steady_clock::now();
                ui.Render(level.GetScene(), kW, kH);
                glFinish();
                uiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - mid).count();
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++frames;
            }
            state.counters["fps"] = seconds > 0 ? frames / seconds : 0.0;
            state.counters["ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0.0;
            state.counters["ui_ms_per_frame"] = frames > 0 ? 1000.0 * uiSeconds / frames : 0.0;
            state.counters["texture_uploads"] = static_cast<double>(textures.GetUploadCount() - uploadsBefore);
            state.counters["draw_calls"] = scene3d.GetLastDrawCount() + ui.GetLastDrawCount();
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
