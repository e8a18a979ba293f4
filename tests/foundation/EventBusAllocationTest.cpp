// Broadcasting runs many times a frame: it must never touch the heap, also when
// handlers broadcast from inside or leave the list while it is being walked.
#include <gtest/gtest.h>

#include <string>

#include "foundation/FEvent.h"
#include "support/AllocationCounter.h"

namespace CarGame {
class PropEntity;

namespace {

using testing_support::CountAllocations;

int* volatile g_Sink = nullptr;

struct Counter {
    FEvent<>* tick = nullptr;
    FEvent<int>* score = nullptr;
    int ticks = 0;
    int scores = 0;
    int depth = 0;
    std::size_t letters = 0;
    float reach = 0.0f;

    void OnTick() { ++ticks; }
    // Broadcasts the same event and another one from inside, two levels deep.
    void OnScore(int points) {
        scores += points > 0 ? 1 : 0;
        if (depth < 2) {
            ++depth;
            tick->BroadCastEvent();
            score->BroadCastEvent(points);
            --depth;
        }
    }
    void OnText(const std::string& text) { letters += text.size(); }
    void OnProp(PropEntity*, float r) { reach += r; }
};

TEST(EventBusAllocation, CounterSeesAllocations) {
    CountAllocations counting;
    g_Sink = new int(1);
    EXPECT_EQ(counting.Stop(), 1u);
    delete g_Sink;
}

TEST(EventBusAllocation, BroadcastsAllocateNothing) {
    FEvent<> tick;
    FEvent<int> score;
    FEvent<const std::string&> text;
    FEvent<PropEntity*, float> prop;
    Counter counters[3];
    for (Counter& c : counters) {
        c.tick = &tick;
        c.score = &score;
        tick.AddEventHandler(Action<>::Bind(&c, &Counter::OnTick));
        score.AddEventHandler(Action<int>::Bind(&c, &Counter::OnScore));
        text.AddEventHandler(Action<const std::string&>::Bind(&c, &Counter::OnText));
        prop.AddEventHandler(Action<PropEntity*, float>::Bind(&c, &Counter::OnProp));
    }
    const std::string longText(100, 'x');

    CountAllocations counting;
    for (int i = 0; i < 1000; ++i) {
        tick.BroadCastEvent();
        score.BroadCastEvent(1);
        text.BroadCastEvent(longText);
        prop.BroadCastEvent(nullptr, 0.5f);
    }
    const std::size_t allocations = counting.Stop();

    EXPECT_EQ(allocations, 0u);
    // The nested broadcasts did run: each outer score broadcast calls OnScore 3 times,
    // each of those (while shallow enough) broadcasts score again.
    EXPECT_GT(counters[0].scores, 1000);
    EXPECT_GT(counters[0].ticks, 1000);
    EXPECT_EQ(counters[2].letters, 100u * 1000u);
    EXPECT_FLOAT_EQ(counters[1].reach, 500.0f);
}

struct Leaver {
    FEvent<int>* event = nullptr;
    Leaver* other = nullptr;
    int calls = 0;
    void OnEvent(int) {
        ++calls;
        event->RemoveEventHandler(Action<int>::Bind(this, &Leaver::OnEvent));
        if (other != nullptr) event->RemoveEventHandler(Action<int>::Bind(other, &Leaver::OnEvent));
    }
};

TEST(EventBusAllocation, LeavingDuringABroadcastAllocatesNothing) {
    FEvent<int> event;
    Leaver first;
    Leaver second;
    first.event = second.event = &event;
    first.other = &second;
    event.AddEventHandler(Action<int>::Bind(&first, &Leaver::OnEvent));
    event.AddEventHandler(Action<int>::Bind(&second, &Leaver::OnEvent));

    CountAllocations counting;
    event.BroadCastEvent(1);  // first removes itself and second; second is still called
    event.BroadCastEvent(2);  // nobody is left
    const std::size_t allocations = counting.Stop();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(event.HandlerCount(), 0u);
}

}  // namespace
}  // namespace CarGame
