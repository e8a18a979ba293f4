// quorrand: the game. Until it has a window it runs headless, at real-time pace unless
// --frames asks for a fixed number of frames (then as fast as the machine allows).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/CommandLine.h"
#include "common/Paths.h"
#include "engine/host/HeadlessHost.h"
#include "content/NetworkManager.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "game/GameSceneBuilder.h"
#include "sdk/AdService.h"
#include "sdk/AnalyticsService.h"
#include "sdk/ContentService.h"
#include "sdk/DeviceTools.h"

namespace {
std::atomic<bool> g_Interrupted{false};
void OnSignal(int) { g_Interrupted = true; }
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quorrand: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(app::UsageText("quorrand").c_str(), stdout);
        return 0;
    }
    if (!opt.headless) std::fputs("quorrand: the game has no window yet; running headless\n", stderr);
    if (opt.seed) CarGame::Tools::SeedRandom(*opt.seed);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::HeadlessConfig config;
    config.framesPerSecond = opt.fps;
    config.assetsDir = opt.assetsDir.empty() ? app::DefaultAssetsDir() : opt.assetsDir;
    config.dataDir = opt.dataDir.empty() ? app::DefaultDataDir() : opt.dataDir;
    engine::HeadlessHost host(config);
    const std::string contentDir = opt.contentDir.empty() ? app::DefaultContentDir() : opt.contentDir;
    auto content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {contentDir});
    auto ads = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(), {});
    auto analytics = host.GetDataFolder() ? sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder())
                                          : nullptr;
    auto tools = sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
    CarGame::GameSceneBuilder::Build(host.GetScene());

    const bool paced = opt.frames < 0;
    const auto frameTime = std::chrono::duration<double>(host.GetFrameTime());
    auto next = std::chrono::steady_clock::now();
    int exitCode = 0;
    for (long long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (g_Interrupted || host.GetScene().GetApplication().IsQuitRequested()) break;
        // A start-up that cannot complete would wait for ever: a headless run says why and
        // ends with a failure status (the screen shows the reason in a window).
        if (CarGame::NetworkManager* net = CarGame::NetworkManager::Instance(); net && !net->StartUpError().empty()) {
            std::fprintf(stderr, "quorrand: start-up failed: %s\n", net->StartUpError().c_str());
            exitCode = 1;
            break;
        }
        host.RunFrame();
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
        }
    }
    host.Quit();
    CarGame::GameScene::Install(nullptr);
    return exitCode;
}
