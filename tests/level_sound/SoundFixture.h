// A headless scene with the packaged assets, a new player's save record in memory and
// the game scene installed, for the sound and effects tests.
#pragma once

#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <memory>
#include <string>

#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "foundation/TimeMgr.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame::soundtest {

inline const std::string kShare = QUORRAND_TEST_SHARE_DIR;

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        host =
            std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{.assetsDir = kShare + "/assets"});
        GameScene::Install(&host->GetScene());
        PlayerDataMgr::Instance()->OnInit("");
        TimeMgr::Instance();  // end timers need the timer manager in the scene
    }
    void TearDown() override {
        GameScene::Install(nullptr);
        host.reset();
        GameScene::ResetDataManagersForTests();
    }
    // Frames of seconds of play at the host's 60 frames per second.
    void RunSeconds(double seconds) { host->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::unique_ptr<engine::HeadlessHost> host;
};

// Counts the calls of an Action<>.
struct CallCounter {
    int calls = 0;
    void On() { ++calls; }
    Action<> AsAction() { return Action<>::Bind(this, &CallCounter::On); }
};

using StdoutCapture = testing_support::LogCapture;

}  // namespace CarGame::soundtest
