// The toolbox: debug line format, guarded notifier, shared random source, re-parenting.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Scene.h"
#include "foundation/Tools.h"
#include "support/LogRecorder.h"

namespace CarGame {
namespace {

// Checks the Tools helpers by their visible effects: recorded log lines, a call count, drawn
// numbers and a child's local transform. The log test creates its recorder before the first Debug
// call, then reads the lines back by position. The random source is shared by the whole process,
// so the seeding test leaves it seeded with 42 for later draws.
TEST(Tools, DebugLinesCarryThePrefixAndColourMarkupAndErrorsAreErrorLines) {
    using C = GlobalEnum::DebugColor;
    using engine::LogLevel;
    struct Case {
        C color;
        const char* line;
    } cases[] = {
        {C::Normal, "Quorrand debug: x"},
        {C::Red, "<color=#ff0000ff>Quorrand debug: x</color>"},
        {C::Yellow, "<color=#ffff00ff>Quorrand debug: x</color>"},
        {C::Green, "<color=#00ff00ff>Quorrand debug: x</color>"},
    };
    testing_support::LogRecorder log;
    for (auto& c : cases) Tools::Debug(c.color, "x");
    // Error joins its arguments with nothing between them, so the space must come from the first
    // one. This is the fifth line, index 4 below.
    Tools::Error("cannot read ", "the file");
    ASSERT_EQ(log.lines.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log.lines[i].text, cases[i].line);
        EXPECT_EQ(log.lines[i].level, LogLevel::Debug) << "whatever its colour";
        EXPECT_EQ(log.lines[i].origin, engine::LogOrigin::App);
    }
    EXPECT_EQ(log.lines[4].text, "<color=#ff0000ff>Quorrand debug: cannot read the file</color>");
    EXPECT_EQ(log.lines[4].level, LogLevel::Error);
}

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    void Throw() { throw std::runtime_error("boom"); }
};

TEST(Tools, NotifyKeepsCallingAfterAThrowingSubscriber) {
    Counter c;
    // The throwing handler goes first on purpose: in the other order, a Notify that stopped at the
    // first exception would still count 1.
    Tools::Notify({Action<>::Bind(&c, &Counter::Throw), Action<>::Bind(&c, &Counter::Hit)});
    EXPECT_EQ(c.calls, 1);
    Tools::Notify(Action<>{});  // unset: nothing happens
}

TEST(Tools, SysRandomRangeAndSeeding) {
    EXPECT_EQ(Tools::SysRandom(3, 3), 3);
    EXPECT_EQ(Tools::SysRandom(5, 2), 5) << "an empty range yields its minimum";
    bool seenLow = false, seenHigh = false;
    // The upper bound is exclusive, so draws run from 0 to 4. With 2000 even draws, missing either
    // end is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Tools::SysRandom(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seenLow |= v == 0;
        seenHigh |= v == 4;
        ASSERT_EQ(Tools::SysRandom(0, 1), 0);
    }
    EXPECT_TRUE(seenLow && seenHigh);

    std::vector<int> first, second;
    Tools::SeedRandom(42);
    for (int i = 0; i < 20; ++i) first.push_back(Tools::SysRandom(0, 1000));
    Tools::SeedRandom(42);
    for (int i = 0; i < 20; ++i) second.push_back(Tools::SysRandom(0, 1000));
    EXPECT_EQ(first, second);
    // Seed still reports 42 after twenty draws: it is the starting value, not the running state.
    EXPECT_EQ(Tools::Seed(), 42u);
}

TEST(Tools, SetParentResetsLocalPlacement) {
    engine::Scene scene;
    auto& parent = scene.CreateGameObject("p")->GetTransform();
    auto& child = scene.CreateGameObject("c")->GetTransform();
    parent.SetLocalPosition({3, 4, 5});
    child.SetLocalPosition({1, 1, 1});
    child.SetLocalEulerAngles({0, 30, 0});
    child.SetLocalScale({2, 2, 2});
    Tools::SetParentKeepScale(child, &parent);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetLocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(child.GetLocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(child.GetLocalScale(), (engine::Vector3{2, 2, 2}));
    // The parent is already set here, yet the scale still goes from 2 back to 1, so an unchanged
    // parent must not skip the reset.
    Tools::SetParent(child, &parent);
    EXPECT_EQ(child.GetLocalScale(), engine::Vector3::One());
}

}  // namespace
}  // namespace CarGame
