// The runner's run when saving fails or a signal arrives: a full disk at the settlement
// is shown in the notice over the screens and the quit's save writes the run once space
// is back; SIGTERM in the middle of a run stops it within a frame, and the quit saves once.
#include <gtest/gtest.h>
#include <signal.h>

#include "common/QuitSignals.h"
#include "engine/host/FileSystem.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "game/flow/GameRoot.h"
#include "progress/PlayerDataMgr.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UINotice.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;

struct SaveAndSignal : ::testing::Test {
    TempFolder folder{"quorrand-sim-save"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    void SetUp() override { WriteContentWithChart(content, MiddleLaneChart({1500, 2500}, 3500)); }
    void TearDown() override {
        // Clears the request a test's signal left, for the tests after it in this process.
        app::QuitSignals::Install();
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
    }
    static SimOptions Autoplay() {
        SimOptions o;
        o.autoplay = true;
        return o;
    }
};

TEST_F(SaveAndSignal, AFullDiskAtTheSettlementIsShownAndTheNextSavePointWritesTheRun) {
    SimSession s(data, content);
    LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), Autoplay(), nullptr);
    std::string shown;
    {
        engine::FileSystemFaults full;
        full.failWriteAfterBytes = 0;
        engine::FileSystem::ScopedFaults scoped(full);
        std::optional<Outcome> outcome;
        for (int frame = 0; frame < 60 * 120 && !outcome; ++frame) {
            outcome = runner.BeforeFrame();
            if (!outcome) s.host.RunFrame();
            if (CarGame::UINotice* notice = CarGame::UINotice::Instance(); notice != nullptr && shown.empty())
                shown = notice->CurrentText();
        }
        ASSERT_EQ(outcome, Outcome::Settled) << runner.Message();
    }
    EXPECT_EQ(shown, "Progress could not be saved: disk full \u2014 it is kept and will be saved again");
    EXPECT_EQ(CarGame::PlayerDataMgr::Instance()->LastSaveFailure(), "disk full");
    EXPECT_FALSE(fs::exists(data / "QuorrandGame.json"));

    // Space is back: the quit is the next save point, and the run is in it.
    s.host.Quit();
    EXPECT_EQ(CarGame::PlayerDataMgr::Instance()->LastSaveFailure(), "");
    EXPECT_EQ(ReadSave(data)["totalGameCounts"], 1);
}

// SIGTERM raised when the run begins: the runner stops at the next frame with its own
// outcome, and the quit that follows saves once (a new player's first save leaves no last
// good copy; a second one would).
TEST_F(SaveAndSignal, SigtermInARunStopsItWithinAFrameAndTheQuitSavesOnce) {
    app::QuitSignals::Install();
    SimSession s(data, content);
    LevelRunner runner(s.host, *s.root, s.ads.get(), Autoplay(), nullptr);
    long long raisedAt = -1;
    struct Raiser {
        LevelRunner* runner;
        long long* at;
        void OnBegin() {
            if (*at >= 0) return;  // a second signal would end the process
            *at = runner->Frames();
            ::raise(SIGTERM);
        }
    } raiser{&runner, &raisedAt};
    auto handler = CarGame::Action<>::Bind(&raiser, &Raiser::OnBegin);
    CarGame::EventManager::OnBeginGame.AddEventHandler(handler);
    const Outcome outcome = runner.Run();
    CarGame::EventManager::OnBeginGame.RemoveEventHandler(handler);

    EXPECT_EQ(outcome, Outcome::Interrupted) << runner.Message();
    ASSERT_GE(raisedAt, 0) << "the run never began";
    EXPECT_LE(runner.Frames() - raisedAt, 1) << "stopped within a frame";
    EXPECT_FALSE(fs::exists(data / "QuorrandGame.json")) << "nothing saved before the quit";
    s.host.Quit();
    EXPECT_TRUE(ReadSave(data).is_object());
    EXPECT_FALSE(fs::exists(data / "QuorrandGame.last-good.json"));
}

}  // namespace
}  // namespace sim
