// The loading-step runner: one step at a time, progress after each, finish once.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/NetworkManager.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "support/LoadProgressRecorder.h"

namespace CarGame {
namespace {

using ProgressLog = testing_support::LoadProgressRecorder;

// Installs the scene of a fresh headless host as the GameScene for each test. TearDown clears it
// while host is still alive, since gtest destroys the fixture, and host with it, after TearDown.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { GameScene::Install(&host.GetScene()); }
    void TearDown() override { GameScene::Install(nullptr); }
    engine::HeadlessHost host;
};

TEST_F(RunnerTest, StepsRunInOrderWithProgressAndOneFinish) {
    ProgressLog log;
    NetworkManager* net = NetworkManager::Instance();
    std::vector<NetworkManager::Completion> pending;
    std::vector<int> started;
    // NetworkManager is a singleton and the steps are appended, so the counts below need its list
    // to be empty here.
    for (int i = 0; i < 6; ++i) {
        const bool synchronous = i == 5;  // like the player-data step
        net->m_NetWorkList.push_back([&, i, synchronous](const NetworkManager::Completion& done) {
            started.push_back(i);
            if (synchronous)
                done();
            else
                pending.push_back(done);
        });
    }
    net->OnRunNetWorkList();
    EXPECT_EQ(started, (std::vector<int>{0}));
    EXPECT_EQ(log.progress, (std::vector<float>{0.0f}));
    for (int i = 0; i < 5; ++i) {
        // Idle frames with the completion still parked: a runner that advanced per frame would
        // have started step i + 1 by now.
        host.RunFrames(3);
        EXPECT_EQ(started.size(), static_cast<size_t>(i + 1)) << "the runner waits for the step";
        pending.back()();
        host.RunFrame();
    }
    // The sixth completed inside its call: no extra frame needed.
    EXPECT_EQ(started.size(), 6u);
    // Six steps give seven values: 0 at the start, then one per completion, such as 3/6 = 0.5
    // after the third.
    ASSERT_EQ(log.progress.size(), 7u);
    for (int i = 0; i <= 6; ++i) EXPECT_FLOAT_EQ(log.progress[static_cast<size_t>(i)], i / 6.0f);
    EXPECT_EQ(log.finishes, 1);
    EXPECT_FALSE(net->IsRunning());
}

TEST_F(RunnerTest, StoppedListIgnoresLateCompletions) {
    ProgressLog log;
    NetworkManager* net = NetworkManager::Instance();
    NetworkManager::Completion late;
    net->m_NetWorkList = {[&](const NetworkManager::Completion& done) { late = done; },
                          [](const NetworkManager::Completion& done) { done(); }};
    net->OnRunNetWorkList();
    host.RunFrame();
    net->OnStopLoading();
    EXPECT_FALSE(net->IsRunning());

    int secondListSteps = 0;
    NetworkManager::Completion second;
    net->m_NetWorkList = {[&](const NetworkManager::Completion& done) {
        ++secondListSteps;
        second = done;
    }};
    // The new list must be running before late() is called; otherwise a plain IsRunning check
    // could reject the answer and the test would not show that runs are told apart.
    net->OnRunNetWorkList();
    late();  // the abandoned list's answer arrives now
    host.RunFrames(2);
    EXPECT_EQ(net->LoadNum(), 0) << "a late answer does not advance the new list";
    EXPECT_EQ(log.finishes, 0);
    // No frame follows: the finish is broadcast inside the last completion call.
    second();
    EXPECT_EQ(log.finishes, 1);
}

}  // namespace
}  // namespace CarGame
