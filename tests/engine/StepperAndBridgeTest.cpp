// The physics-step accumulator and the bridge's message queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/FixedStepper.h"
#include "engine/host/HeadlessHost.h"

namespace {

// Time is limited to 1/3 s per call: a 5 s stall counts as 0.333 s, which holds 16 steps (0.32 s).
// Negative time yields no steps. Several cases add up to an exact multiple of the step, such as 3
// x 1/30 = 0.1 s for 5 steps, so a sum rounded to just below the multiple must not lose the last
// one.
TEST(FixedStepper, CountsStepsAndClampsStalls) {
    struct Case {
        float frame;
        int frames;
        int steps;
    } cases[] = {
        {1.0f / 60, 60, 50}, {1.0f / 50, 5, 5}, {1.0f / 30, 3, 5}, {0.1f, 1, 5}, {5.0f, 1, 16}, {-1.0f, 3, 0},
    };
    for (const auto& c : cases) {
        // A new stepper for each case keeps the time left over from one out of the next.
        engine::FixedStepper s(0.02f, 1.0f / 3.0f);
        int total = 0;
        for (int i = 0; i < c.frames; ++i) total += s.Advance(c.frame);
        EXPECT_EQ(total, c.steps) << "frame " << c.frame << " x" << c.frames;
    }
}

class Receiver : public engine::Component {
public:
    std::vector<std::string> got;
    engine::MessageQueue* queue = nullptr;
    // The return value tells whether the method name was known.
    bool OnMessage(std::string_view method, const std::string& arg) override {
        if (method != "OnAnswer") return false;
        got.push_back(arg);
        if (arg == "first" && queue) queue->Post("receiver", "OnAnswer", "posted-while-delivering");
        return true;
    }
};

TEST(MessageQueue, DeliversAtTheStartOfTheNextFrameInOrder) {
    engine::HeadlessHost host;
    auto* r = host.GetScene().CreateGameObject("receiver")->AddComponent<Receiver>();
    r->queue = &host.GetMessages();
    // The post comes from another thread, but joining before the next post fixes the order in
    // which the messages arrive.
    std::thread worker([&] { host.GetMessages().Post("receiver", "OnAnswer", "first"); });
    worker.join();
    host.GetMessages().Post("receiver", "OnAnswer", "second");
    // This message and the next have no taker; they must vanish without disturbing the others.
    host.GetMessages().Post("receiver", "NoSuchMethod", "x");
    host.GetMessages().Post("nobody", "OnAnswer", "x");
    EXPECT_TRUE(r->got.empty());
    host.RunFrame();
    // The message posted during delivery is held for the next frame, so a receiver that answers
    // itself cannot keep one frame going for ever.
    EXPECT_EQ(r->got, (std::vector<std::string>{"first", "second"}));
    host.RunFrame();
    EXPECT_EQ(r->got, (std::vector<std::string>{"first", "second", "posted-while-delivering"}));
}

TEST(HeadlessHost, VirtualScreenAndFixedFrameTime) {
    engine::HeadlessHost host;
    EXPECT_EQ(host.GetScene().GetScreen().GetWidth(), 1080);
    EXPECT_EQ(host.GetScene().GetScreen().GetHeight(), 2340);
    host.RunFrames(30);
    EXPECT_EQ(host.GetScene().GetTime().GetFrameCount(), 30);
    EXPECT_FLOAT_EQ(host.GetScene().GetTime().GetFrameDeltaTime(), 1.0f / 60);
    engine::HeadlessHost small({.framesPerSecond = 30, .screenWidth = 720, .screenHeight = 1280});
    EXPECT_EQ(small.GetScene().GetScreen().GetWidth(), 720);
    int frames = 0;
    // The condition turns true on its fourth call, inside the limit of 10.
    EXPECT_TRUE(small.RunUntil([&] { return ++frames > 3; }, 10));
}

}  // namespace
