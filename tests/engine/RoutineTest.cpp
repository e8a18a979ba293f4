// Timed routines: run at once to the first wait, then advance once per frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host/HeadlessHost.h"

namespace {

class Runner : public engine::Component {
public:
    // The numbers record how far the routines got and in which order, across parent and child.
    std::vector<int> marks;
    bool flag = false;

    engine::Routine Steps() {
        marks.push_back(1);
        co_await engine::WaitForNextFrame{};
        marks.push_back(2);
        co_await engine::WaitForSeconds(0.1f);
        marks.push_back(3);
        // The lambda reads the flag through the component, so setting it between frames is seen at
        // the next check.
        co_await engine::WaitUntil([this] { return flag; });
        marks.push_back(4);
        co_await Child();
        marks.push_back(6);
    }
    engine::Routine Child() {
        co_await engine::WaitForNextFrame{};
        marks.push_back(5);
    }
    // Has no end of its own, so it stays running until it is stopped by id or its object is
    // deactivated.
    engine::Routine Forever() {
        for (;;) {
            marks.push_back(9);
            co_await engine::WaitForNextFrame{};
        }
    }
};

TEST(Routine, AdvancesThroughEachKindOfWait) {
    engine::HeadlessHost host({.framesPerSecond = 50});  // 0.02 s frames
    auto* r = host.GetScene().CreateGameObject("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Steps());
    EXPECT_EQ(r->marks, (std::vector<int>{1})) << "runs at once to its first wait";
    host.RunFrame();
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2}));
    // The wait begins in frame 1. Frames 2 to 5 bring it to 4 x 0.02 = 0.08 s, and frame 6
    // completes it.
    host.RunFrames(4);
    EXPECT_EQ(r->marks.size(), 2u) << "0.08 s of 0.1 s";
    host.RunFrame();
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2, 3}));
    host.RunFrames(3);
    EXPECT_EQ(r->marks.size(), 3u);
    r->flag = true;
    // Once the flag is seen, the routine marks 4 and enters the child, which stops at its own
    // first wait. That is why 5 and 6 appear together one frame later.
    host.RunFrame();
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2, 3, 4}));
    host.RunFrame();
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "the parent goes on when the child ends";
    EXPECT_EQ(host.GetScene().GetRunningRoutineCount(), 0u);
}

TEST(Routine, StopsByIdAndWithItsObject) {
    engine::HeadlessHost host;
    auto* go = host.GetScene().CreateGameObject("r");
    auto* r = go->AddComponent<Runner>();
    auto id = r->StartCoroutine(r->Forever());
    host.RunFrames(2);
    // One mark at the start and one per frame: 1 + 2 = 3.
    EXPECT_EQ(r->marks.size(), 3u);
    r->StopCoroutine(id);
    host.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 3u);

    r->StartCoroutine(r->Forever());
    go->SetActive(false);
    go->SetActive(true);
    // Starting again added the fourth mark at once. Reactivating the object does not revive the
    // routine, so these two frames add nothing.
    host.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 4u) << "deactivation stops the object's routines";
    EXPECT_EQ(host.GetScene().GetRunningRoutineCount(), 0u);

    go->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Forever())) << "an inactive object starts no routine";
}

}  // namespace
