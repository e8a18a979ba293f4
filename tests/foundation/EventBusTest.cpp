// The event registers: handler identity, order, changes to the list during a broadcast,
// nested broadcasts, failures, and removers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "foundation/FEvent.h"

namespace CarGame {
namespace {

using Log = std::vector<std::string>;

// Records each call as its name followed by the broadcast's number; may run one extra
// step on its first call (to change the list or broadcast from inside a handler).
struct Listener {
    std::string name;
    Log* log = nullptr;
    std::function<void()> once;
    bool throws = false;

    void OnEvent(int pass) {
        log->push_back(name + std::to_string(pass));
        if (once) {
            std::function<void()> step = std::move(once);
            once = nullptr;
            step();
        }
        if (throws) throw std::runtime_error(name + " failed");
    }
    void OnOther(int pass) { log->push_back(name + "-other" + std::to_string(pass)); }

    Action<int> Handler() { return Action<int>::Bind(this, &Listener::OnEvent); }
};

class EventBusTest : public ::testing::Test {
protected:
    Log log;
    FEvent<int> event;
    Listener a = Named("A");
    Listener b = Named("B");
    Listener c = Named("C");

    Listener Named(const char* name) {
        Listener l;
        l.name = name;
        l.log = &log;
        return l;
    }

    Log Broadcast(int pass) {
        log.clear();
        event.BroadCastEvent(pass);
        return log;
    }
};

TEST_F(EventBusTest, EmptyEventAndAbsentHandlerChangeNothing) {
    EXPECT_EQ(Broadcast(1), Log{});
    event.RemoveEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    event.RemoveEventHandler(a.Handler());
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_EQ(Broadcast(2), (Log{"B2"}));
}

TEST_F(EventBusTest, HandlersAreEqualExactlyWhenOwnerAndMethodMatch) {
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(Action<int>::Bind(&a, &Listener::OnOther));
    // The same handler twice is called twice, in registration order.
    EXPECT_EQ(Broadcast(1), (Log{"A1", "B1", "A1", "A-other1"}));

    // Another owner with the same method, or the same owner with another method, is
    // a different handler: removing it leaves A's OnEvent alone.
    event.RemoveEventHandler(c.Handler());
    EXPECT_EQ(event.HandlerCount(), 4u);

    // One removal takes the most recent equal handler and leaves the earlier copy.
    event.RemoveEventHandler(a.Handler());
    EXPECT_EQ(Broadcast(2), (Log{"A2", "B2", "A-other2"}));
    event.RemoveEventHandler(a.Handler());
    EXPECT_EQ(Broadcast(3), (Log{"B3", "A-other3"}));
    EXPECT_FALSE(event.Contains(a.Handler()));
    EXPECT_TRUE(event.Contains(Action<int>::Bind(&a, &Listener::OnOther)));
}

// Each case registers A then B, arranges what A or B does on its first call, then
// broadcasts 1 (a nested broadcast from inside uses 2) and afterwards 3.
struct ChangeDuringBroadcast {
    const char* name;
    std::function<void(EventBusTest&, Listener&, Listener&, Listener&, FEvent<int>&)> arrange;
    Log first;
    Log next;
};

void PrintTo(const ChangeDuringBroadcast& k, std::ostream* os) {
    *os << k.name;
}

class EventBusChangeTest : public EventBusTest,
                           public ::testing::WithParamInterface<ChangeDuringBroadcast> {};

TEST_P(EventBusChangeTest, BroadcastCallsTheListAsItStoodAtItsStart) {
    const ChangeDuringBroadcast& k = GetParam();
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    k.arrange(*this, a, b, c, event);
    EXPECT_EQ(Broadcast(1), k.first);
    EXPECT_EQ(Broadcast(3), k.next);
    EXPECT_EQ(event.HandlerCount(), k.next.size());
}

using L = Listener;
using E = FEvent<int>;
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusChangeTest,
    ::testing::Values(ChangeDuringBroadcast{"SelfRemoval",
                                            [](EventBusTest&, L& a, L&, L&, E& e) {
                                                a.once = [&] { e.RemoveEventHandler(a.Handler()); };
                                            },
                                            {"A1", "B1"},
                                            {"B3"}},
                      ChangeDuringBroadcast{"RemovesALaterHandler",
                                            [](EventBusTest&, L& a, L& b, L&, E& e) {
                                                a.once = [&] { e.RemoveEventHandler(b.Handler()); };
                                            },
                                            {"A1", "B1"},
                                            {"A3"}},
                      // C takes the list's next slot; B, removed but in the list at the start, must
                      // still be the one called.
                      ChangeDuringBroadcast{"RemovesALaterHandlerAndAddsAnother",
                                            [](EventBusTest&, L& a, L& b, L& c, E& e) {
                                                a.once = [&] {
                                                    e.RemoveEventHandler(b.Handler());
                                                    e.AddEventHandler(c.Handler());
                                                };
                                            },
                                            {"A1", "B1"},
                                            {"A3", "C3"}},
                      ChangeDuringBroadcast{"RemovesAnEarlierHandler",
                                            [](EventBusTest&, L& a, L& b, L&, E& e) {
                                                b.once = [&] { e.RemoveEventHandler(a.Handler()); };
                                            },
                                            {"A1", "B1"},
                                            {"B3"}},
                      ChangeDuringBroadcast{"AddsAHandler",
                                            [](EventBusTest&, L& a, L&, L& c, E& e) {
                                                a.once = [&] { e.AddEventHandler(c.Handler()); };
                                            },
                                            {"A1", "B1"},
                                            {"A3", "B3", "C3"}},
                      ChangeDuringBroadcast{"RemovesAndAddsBackALaterHandler",
                                            [](EventBusTest&, L& a, L& b, L&, E& e) {
                                                a.once = [&] {
                                                    e.RemoveEventHandler(b.Handler());
                                                    e.AddEventHandler(b.Handler());
                                                };
                                            },
                                            {"A1", "B1"},
                                            {"A3", "B3"}},
                      // A nested broadcast runs to completion before the outer one moves on, and
                      // sees the list as it stands when the nested one starts.
                      ChangeDuringBroadcast{"NestedBroadcastAfterARemoval",
                                            [](EventBusTest&, L& a, L& b, L&, E& e) {
                                                a.once = [&] {
                                                    e.RemoveEventHandler(b.Handler());
                                                    e.BroadCastEvent(2);
                                                };
                                            },
                                            {"A1", "A2", "B1"},
                                            {"A3"}},
                      ChangeDuringBroadcast{"NestedBroadcastAfterAnAddition",
                                            [](EventBusTest&, L& a, L&, L& c, E& e) {
                                                a.once = [&] {
                                                    e.AddEventHandler(c.Handler());
                                                    e.BroadCastEvent(2);
                                                };
                                            },
                                            {"A1", "A2", "B2", "C2", "B1"},
                                            {"A3", "B3", "C3"}},
                      // B leaves during the nested broadcast; the outer one had started before and
                      // still calls it.
                      ChangeDuringBroadcast{"RemovalInsideANestedBroadcast",
                                            [](EventBusTest&, L& a, L& b, L&, E& e) {
                                                a.once = [&] { e.BroadCastEvent(2); };
                                                b.once = [&] { e.RemoveEventHandler(b.Handler()); };
                                            },
                                            {"A1", "A2", "B2", "B1"},
                                            {"A3"}}),
    [](const ::testing::TestParamInfo<ChangeDuringBroadcast>& info) { return std::string(info.param.name); });

TEST_F(EventBusTest, NestedBroadcastOfAnotherEventCompletesFirst) {
    FEvent<int> other;
    Listener x = Named("X");
    Listener y = Named("Y");
    other.AddEventHandler(x.Handler());
    other.AddEventHandler(y.Handler());
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    // X, a handler of the other event, removes B from the outer one: the outer
    // broadcast had started before, so it still calls B.
    a.once = [&] {
        x.once = [&] { event.RemoveEventHandler(b.Handler()); };
        other.BroadCastEvent(2);
    };
    EXPECT_EQ(Broadcast(1), (Log{"A1", "X2", "Y2", "B1"}));
    EXPECT_EQ(Broadcast(3), (Log{"A3"}));
}

TEST_F(EventBusTest, ThrowingHandlerStopsTheBroadcastAndPropagates) {
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    event.AddEventHandler(c.Handler());
    b.throws = true;
    a.once = [&] { event.RemoveEventHandler(c.Handler()); };
    log.clear();
    EXPECT_THROW(event.BroadCastEvent(1), std::runtime_error);
    EXPECT_EQ(log, (Log{"A1", "B1"}));

    // The failed broadcast has ended properly: the removal made during it took effect
    // and later broadcasts and removals behave normally.
    b.throws = false;
    EXPECT_EQ(event.HandlerCount(), 2u);
    EXPECT_EQ(Broadcast(2), (Log{"A2", "B2"}));
    event.RemoveEventHandler(a.Handler());
    EXPECT_EQ(Broadcast(3), (Log{"B3"}));
}

TEST_F(EventBusTest, SubscribeReturnsARemoverOfThatHandler) {
    event.AddEventHandler(a.Handler());
    std::unique_ptr<IRelease> remover = event.Subscribe(b.Handler());
    ASSERT_NE(remover, nullptr);
    EXPECT_EQ(Broadcast(1), (Log{"A1", "B1"}));

    remover->Release();
    EXPECT_EQ(Broadcast(2), (Log{"A2"}));
    remover->Release();  // nothing equal left: unchanged
    EXPECT_EQ(Broadcast(3), (Log{"A3"}));

    // A remover dropped without Release leaves its handler registered.
    event.Subscribe(c.Handler()).reset();
    EXPECT_EQ(Broadcast(4), (Log{"A4", "C4"}));
}

struct Receiver {
    const std::string* text = nullptr;
    int number = 0;
    float amount = 0.0f;
    engine::Vector3 where;
    int calls = 0;
    void OnFour(int n, float f, const std::string& s, engine::Vector3 v) {
        number = n;
        amount = f;
        text = &s;
        where = v;
    }
    void OnNone() { ++calls; }
};

TEST(EventBusArguments, EveryArityPassesItsArguments) {
    Receiver r;
    FEvent<> none;
    none.AddEventHandler(Action<>::Bind(&r, &Receiver::OnNone));
    none.BroadCastEvent();
    none.BroadCastEvent();
    EXPECT_EQ(r.calls, 2);

    FEvent<int, float, const std::string&, engine::Vector3> four;
    four.AddEventHandler(
        Action<int, float, const std::string&, engine::Vector3>::Bind(&r, &Receiver::OnFour));
    const std::string text = "a text long enough to live on the heap, not inline";
    four.BroadCastEvent(7, 0.5f, text, engine::Vector3(1, 2, 3));
    EXPECT_EQ(r.number, 7);
    EXPECT_FLOAT_EQ(r.amount, 0.5f);
    EXPECT_EQ(r.text, &text);  // strings reach handlers without a copy
    EXPECT_EQ(r.where, engine::Vector3(1, 2, 3));
}

}  // namespace
}  // namespace CarGame
