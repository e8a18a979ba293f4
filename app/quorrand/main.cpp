// quorrand: the game. In a window by default (the player's way to play); with
// --headless, without one, at real-time pace unless --frames asks for a fixed number of
// frames (then as fast as the machine allows).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/AppLog.h"
#include "common/CommandLine.h"
#include "common/Paths.h"
#include "common/QuitSignals.h"
#include "common/ScreenshotPlan.h"
#include "common/SdkServices.h"
#include "common/WindowSettings.h"
#include "common/SongDropImport.h"
#include "content/NetworkManager.h"
#include "engine/core/Log.h"
#include "engine/host/DataFolder.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/SdlHost.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "progress/PlayerDataMgr.h"
#include "quorrand/FrameReport.h"
#include "quorrand/Renderers.h"
#include "sim/LevelRunner.h"
#include "sim/SteerScript.h"

namespace {

template <class Host>
void AnnounceStart(app::AppLog& log, const app::Options& opt, Host& host) {
    const std::string data = host.GetDataFolder() != nullptr ? host.GetDataFolder()->GetPath() : opt.dataDir;
    log.StartLine(opt.contentDir.empty() ? app::DefaultContentDir() : opt.contentDir, data,
                  host.GetAudio().HasOutput(), host.GetAudio().GetDevice().GetDescription());
}

// Empty also while there is no NetworkManager instance, so an empty result does not prove that
// start-up has finished. The frame loops therefore ask again before each frame.
std::string StartUpError() {
    const CarGame::NetworkManager* net = CarGame::NetworkManager::Instance();
    return net != nullptr ? net->StartUpError() : std::string();
}

int RunHeadless(const app::Options& opt, app::AppLog& log) {
    engine::HeadlessConfig config;
    config.framesPerSecond = opt.fps;
    config.windowWidth = opt.windowWidth;
    config.windowHeight = opt.windowHeight;
    config.assetsDir = opt.assetsDir.empty() ? app::DefaultAssetsDir() : opt.assetsDir;
    config.dataDir = opt.dataDir.empty() ? app::DefaultDataDir() : opt.dataDir;
    engine::HeadlessHost host(config);
    app::SdkServices services(host, opt);
    AnnounceStart(log, opt, host);
    CarGame::GameSceneBuilder::Build(host.GetScene());

    const bool paced = opt.frames < 0;
    const auto frameTime = std::chrono::duration<double>(host.GetFrameTime());
    auto next = std::chrono::steady_clock::now();
    int exitCode = 0;
    for (long long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (app::QuitSignals::Requested() || host.GetScene().GetApplication().IsQuitRequested()) break;
        // A start-up or song load that cannot complete would wait for ever with nobody to
        // go back: a headless run says why and ends with a failure status (in a window the
        // loading screen shows it).
        const CarGame::NetworkManager* net = CarGame::NetworkManager::Instance();
        if (const std::string reason = net != nullptr ? net->GiveUpReason() : std::string();
            !reason.empty()) {
            std::fprintf(stderr, "quorrand: %s\n", reason.c_str());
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
    // The quit saved; a save that failed is a failure of the run.
    if (const std::string failure = CarGame::PlayerDataMgr::Instance()->LastSaveFailure();
        !failure.empty() && exitCode == 0) {
        std::fprintf(stderr, "quorrand: progress could not be saved: %s\n", failure.c_str());
        exitCode = app::kExitSaveFailed;
    }
    CarGame::GameScene::Install(nullptr);
    return exitCode;
}

int RunWindow(const app::Options& opt, app::AppLog& log) {
    // A steering script that cannot be read is a usage error, before any window opens.
    sim::SteerScript steer;
    if (!opt.steerFile.empty()) {
        std::string steerError;
        if (!sim::SteerScript::Load(opt.steerFile, steer, steerError)) {
            std::fprintf(stderr, "quorrand: --steer %s\n", steerError.c_str());
            return 2;
        }
    }
    engine::SdlHostConfig config;
    config.title = "Quorrand";
    config.framesPerSecond = opt.fps;
    config.assetsDir = opt.assetsDir.empty() ? app::DefaultAssetsDir() : opt.assetsDir;
    config.dataDir = opt.dataDir.empty() ? app::DefaultDataDir() : opt.dataDir;
    // The size asked for, else the window as it was last time, else the default one.
    config.windowWidth = opt.windowWidth;
    config.windowHeight = opt.windowHeight;
    config.fullscreen = opt.fullscreen;
    if (opt.windowWidth <= 0) {
        const std::optional<app::WindowSettings> kept = app::WindowSettings::Load(config.dataDir);
        config.windowWidth = kept ? kept->width : 0;
        config.windowHeight = kept ? kept->height : 0;
        if (kept) {
            config.windowX = kept->x;
            config.windowY = kept->y;
            config.fullscreen = config.fullscreen || kept->fullscreen;
        }
    }
    engine::SdlHost host(config);
    std::string error;
    if (!host.Open(error)) {
        std::fprintf(stderr, "quorrand: cannot open a window (%s); use --headless to run without one\n",
                     error.c_str());
        return 1;
    }
    app::WindowRenderers renderers = app::MakeRenderers(opt.renderScale);
    for (std::unique_ptr<engine::IFrameRenderer>& renderer : renderers.all) {
        if (!host.AddRenderer(std::move(renderer), error)) {
            std::fprintf(stderr, "quorrand: cannot draw in this window: %s\n", error.c_str());
            return 1;
        }
    }
    app::SdkServices services(host, opt);
    AnnounceStart(log, opt, host);
    CarGame::GameRoot* root = CarGame::GameSceneBuilder::Build(host.GetScene());
    engine::Scene& scene = host.GetScene();

    // Song files and folders dropped onto the window go into the player's library.
    CarGame::ImportOptions importOptions;
    importOptions.libraryDir = app::LibraryDir(config.dataDir);
    importOptions.runner = (std::filesystem::path(app::ExecutableDir()) / "quorrand-sim").string();
    app::SongDropImport drops(host.GetMessages(), importOptions);
    host.SetDropHandler([&drops](const std::string& path) { drops.Drop(path); });

    // --autoplay: the headless runner's flow, one step before each frame, going on from
    // each settlement to the next song; --steer: the same flow, the car steered by the
    // script instead of the autopilot.
    std::optional<sim::LevelRunner> autoplay;
    if (opt.autoplay || !opt.steerFile.empty()) {
        sim::SimOptions pilot;
        pilot.autoplay = opt.autoplay;
        autoplay.emplace(scene, *root, services.ads.get(), pilot, opt.steerFile.empty() ? nullptr : &steer);
        autoplay->SetNextSongAtSettlement(true);
    }

    int exitCode = 0;
    bool reportedStartUp = false;
    app::ScreenshotPlan shots(opt);
    size_t shotsWritten = 0;
    std::string shotError;  // why the last picture that failed was not written
    bool shotAwaited = false;
    const app::ScreenshotPlan::Shot* shotAsked = nullptr;
    double shotAskedAt = 0.0;
    double shotAskedClock = 0.0;  // the run's clock then, to find the chart's rows in a picture
    // A picture asked for is written with the next drawn frame; its outcome is known after
    // it. The log says when each was taken, to match a burst's pictures with the game.
    auto tallyShot = [&] {
        if (!shotAwaited || host.GetScreenshotStatus().pending) return;
        shotAwaited = false;
        if (host.GetScreenshotStatus().written) {
            ++shotsWritten;
            char when[96];
            std::snprintf(when, sizeof when, " at %.3f s of game time after start (song clock %.3f s)", shotAskedAt,
                          shotAskedClock);
            engine::LogApp(engine::LogLevel::Info, {"screenshot ", std::string_view(shotAsked->file), when});
        } else {
            shotError = host.GetScreenshotStatus().error;
        }
    };
    for (long long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (app::QuitSignals::Requested() || scene.GetApplication().IsQuitRequested()) break;
        const double now = scene.GetTime().GetTimeSinceStart();
        tallyShot();
        if (!shotAwaited) {
            if ((shotAsked = shots.Due(now, root->GameTimer, root->IsBeginGame)) != nullptr) {
                host.RequestScreenshot(shotAsked->file);
                shotAskedAt = now;
                shotAskedClock = root->GameTimer;
                shotAwaited = true;
            }
        }
        // Screenshots due by now are drawn before the quit.
        if (opt.quitAfter && now >= *opt.quitAfter && !shotAwaited && shots.AskedUpTo(*opt.quitAfter)) break;
        if (const std::string startUp = StartUpError(); !startUp.empty() && !reportedStartUp) {
            // The loading screen shows it; the player closes the window.
            std::fprintf(stderr, "quorrand: start-up failed: %s\n", startUp.c_str());
            reportedStartUp = true;
        }
        if (autoplay) {
            if (std::optional<sim::LevelRunner::Outcome> outcome = autoplay->BeforeFrame()) {
                std::fprintf(stderr, "quorrand: autoplay stops: %s\n",
                             autoplay->Message().empty() ? "the run is over" : autoplay->Message().c_str());
                autoplay.reset();
            }
        }
        host.RunFrame();
    }
    tallyShot();
    if (shotsWritten < shots.Shots().size()) {
        const std::string why =
            shots.Asked() < shots.Shots().size() && shotError.empty() ? "the game ended before it was due" : shotError;
        if (shots.Shots().size() == 1)
            std::fprintf(stderr, "quorrand: no screenshot written to %s: %s\n", opt.screenshotFile.c_str(),
                         why.c_str());
        else
            std::fprintf(stderr, "quorrand: %zu of %zu screenshots written (%s): %s\n", shotsWritten,
                         shots.Shots().size(), opt.screenshotFile.c_str(), why.c_str());
        exitCode = 1;
    }
    // How the frames went, for anyone measuring the game on their machine.
    const std::string report = app::FrameReport(host, *renderers.game);
    engine::LogApp(engine::LogLevel::Info, {std::string_view(report)});
    // The quit notification saves, as when the player closes the window; the window's
    // size and place are kept for the next start.
    host.Quit();
    const engine::SdlHost::Placement placement = host.GetPlacement();
    app::WindowSettings{placement.x, placement.y, placement.width, placement.height, placement.fullscreen}.Save(
        config.dataDir);
    autoplay.reset();
    CarGame::GameScene::Install(nullptr);
    return exitCode;
}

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
    if (opt.version) {
        std::printf("%s\n", app::VersionLine("quorrand").c_str());
        return 0;
    }
    if (opt.seed) CarGame::Tools::SeedRandom(*opt.seed);

    app::AppLog log("quorrand", opt.verbose);
    log.OpenFile(opt.dataDir.empty() ? app::DefaultDataDir() : opt.dataDir);
    app::QuitSignals::Install();
    return opt.headless ? RunHeadless(opt, log) : RunWindow(opt, log);
}
