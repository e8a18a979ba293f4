// quorrand-sim: plays one song through the real game and its real screens, headless, as
// fast as the machine allows, and prints one JSON report as the last line of output; or,
// with --soak, songs back to back for a while, a line for each and a summary last.
// Other programs rely on its flags, its report and its exit status (see --help).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Paths.h"
#include "common/QuitSignals.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/AdService.h"
#include "sdk/AnalyticsService.h"
#include "sdk/ContentService.h"
#include "sdk/DeviceTools.h"
#include "sim/AllocationWatch.h"
#include "sim/LevelRunner.h"
#include "sim/RunReport.h"
#include "sim/SimOptions.h"
#include "sim/Soak.h"
#include "sim/SteerScript.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stamps the run's totals on its own copy of the report and prints it. Flushing stderr first keeps
// earlier diagnostics ahead of the report when both streams go to the same place. Command-line
// errors come through here too, with a default report, so a caller still gets a JSON line.
int Finish(sim::RunReport report, long long frames, Clock::time_point start, int status) {
    report.frames = frames;
    report.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    report.allocsInRun = sim::AllocationWatch::Count();
    std::fflush(stderr);
    std::printf("%s\n", report.ToJson().c_str());
    std::fflush(stdout);
    return status;
}

// The soak: each song's line as it ends, the quit's save, the exit status.
int Soak(engine::HeadlessHost& host, CarGame::GameRoot& root, sdk::AdService* ads, const sim::SimOptions& opt,
         const sim::SteerScript* steer, sim::SoakSummary& summary) {
    // Flushing after each line lets a reader on a pipe see a song as it ends instead of when the
    // buffer fills.
    sim::Soak soak(host, root, ads, opt, steer, [](const std::string& line) {
        std::fflush(stderr);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    const sim::LevelRunner::Outcome outcome = soak.Run();
    // The outcome's numeric value is the exit status, so renumbering the enum changes what callers
    // see.
    int status = static_cast<int>(outcome);
    if (outcome != sim::LevelRunner::Outcome::Settled)
        std::fprintf(stderr, "quorrand-sim: %s\n", soak.Message().c_str());
    // Copied before the quit, so its figures describe the soak alone; only quitSave is added
    // afterwards.
    summary = soak.Summary();
    host.Quit();
    // Read after Quit, so that the quit's own save is covered.
    if (const std::string failure = CarGame::PlayerDataMgr::Instance()->LastSaveFailure(); !failure.empty()) {
        std::fprintf(stderr, "quorrand-sim: progress could not be saved at quit: %s\n", failure.c_str());
        summary.quitSave = failure;
    }
    // One failed save during the soak is enough, even if the quit's save worked. The save status
    // replaces only a settled or interrupted outcome; a timeout, for instance, keeps its own
    // status.
    const bool saveFailed = summary.saveFailures > 0 || summary.quitSave != "ok";
    if (saveFailed &&
        (outcome == sim::LevelRunner::Outcome::Settled || outcome == sim::LevelRunner::Outcome::Interrupted))
        status = app::kExitSaveFailed;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    sim::SimParseResult parsed = sim::ParseSimCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quorrand-sim: %s\n", parsed.error.c_str());
        // Status 2 marks a bad command line or steering file, found before any host exists.
        return Finish({}, 0, start, 2);
    }
    const sim::SimOptions& opt = parsed.options;
    if (opt.help) {
        std::fputs(sim::SimUsageText().c_str(), stdout);
        return 0;
    }
    sim::SteerScript steer;
    if (!opt.steerFile.empty()) {
        std::string error;
        if (!sim::SteerScript::Load(opt.steerFile, steer, error)) {
            std::fprintf(stderr, "quorrand-sim: %s\n", error.c_str());
            return Finish({}, 0, start, 2);
        }
    }
    // Seeded before the host and scene are built, so random draws made while building them follow
    // the seed too.
    if (opt.seed) CarGame::Tools::SeedRandom(*opt.seed);
    app::QuitSignals::Install();

    engine::HeadlessConfig config;
    config.framesPerSecond = opt.fps;
    config.assetsDir = opt.assetsDir.empty() ? app::DefaultAssetsDir() : opt.assetsDir;
    config.dataDir = opt.dataDir.empty() ? app::DefaultDataDir() : opt.dataDir;
    sim::RunReport report;
    sim::SoakSummary summary;
    bool soak = false;
    long long frames = 0;
    int status = 0;
    {
        // The block ends the host's life before the last line is printed. The service handles are
        // declared after the host and so are destroyed before it.
        engine::HeadlessHost host(config);
        const std::string contentDir = opt.contentDir.empty() ? app::DefaultContentDir() : opt.contentDir;
        auto content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {contentDir});
        sdk::AdServiceConfig adConfig;
        adConfig.ready = opt.adReady;
        auto ads = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(), adConfig);
        // Without a data folder there is nowhere to keep analytics, and none is registered.
        auto analytics = host.GetDataFolder() ? sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder())
                                              : nullptr;
        auto tools = sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
        CarGame::GameRoot* root = CarGame::GameSceneBuilder::Build(host.GetScene());
        // The watch gets the address of a flag inside the root, so it has to be cleared before the
        // scene goes away, as the end of this block does.
        sim::AllocationWatch::Watch(&root->IsBeginGame);
        if (opt.soakSeconds) {
            soak = true;
            // A null script means that no steering file was given.
            status = Soak(host, *root, ads.get(), opt, opt.steerFile.empty() ? nullptr : &steer, summary);
        } else {
            sim::LevelRunner runner(host, *root, ads.get(), opt, opt.steerFile.empty() ? nullptr : &steer);
            const sim::LevelRunner::Outcome outcome = runner.Run();
            status = static_cast<int>(outcome);
            if (outcome != sim::LevelRunner::Outcome::Settled)
                std::fprintf(stderr, "quorrand-sim: %s\n", runner.Message().c_str());
            // Report and frame count are copied out because the runner ends with this branch,
            // while the report is printed after the host is gone.
            report = runner.Report();
            frames = runner.Frames();
            // The quit notification saves, as when a player closes the game.
            host.Quit();
            const std::string failure = CarGame::PlayerDataMgr::Instance()->LastSaveFailure();
            // As in the soak, a failed save changes the status only of a settled or interrupted
            // run; other outcomes keep theirs, and the failure is not printed.
            if (!failure.empty() && (outcome == sim::LevelRunner::Outcome::Settled ||
                                     outcome == sim::LevelRunner::Outcome::Interrupted)) {
                std::fprintf(stderr, "quorrand-sim: progress could not be saved: %s\n", failure.c_str());
                status = app::kExitSaveFailed;
            }
        }
        sim::AllocationWatch::Watch(nullptr);
        CarGame::GameScene::Install(nullptr);
    }
    // A soak ends with its summary in place of the single-song report, and its lines were already
    // printed as the songs ended.
    if (soak) {
        std::fflush(stderr);
        std::printf("%s\n", summary.ToJson().c_str());
        std::fflush(stdout);
        return status;
    }
    return Finish(report, frames, start, status);
}
