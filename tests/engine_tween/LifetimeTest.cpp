// Lifetimes: kill by target, handles outliving their tweens, callbacks that change the
// set of tweens during an update, and the pool's reuse without allocation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenFixture.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using tween_test::TweenFixture;

// ---------------------------------------------------------------------------------------
// Kill by target

TEST_F(TweenFixture, KillByTargetStopsItsTweensWhereTheyAre) {
    // Three tweens: one running on value, one on value held back by its delay, and one on other as
    // the control that must keep going.
    Tween a = Value(10.0f, 1.0f);
    Tween a2 = Value(20.0f, 2.0f).SetDelay(0.5f);  // not even started yet
    Other(10.0f, 1.0f);
    Logged(a, "a");
    Logged(a2, "a2");
    Step(0.25f);
    EXPECT_EQ(tweens.Kill(&value), 2);
    EXPECT_FALSE(tweens.IsTweening(&value));
    EXPECT_TRUE(tweens.IsTweening(&other));
    // Only the setter of value counts into writes, so an unchanged count shows the setter was not
    // called at all, which a check of the value alone could miss.
    const int writesAtKill = writes;
    Step(0.25f, 4);
    EXPECT_EQ(writes, writesAtKill) << "nothing writes to a killed target";
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    EXPECT_NEAR(other, 10.0f, 1e-5f) << "other targets go on";
    // a2 logs a kill without a start, because only 0.25 s of its 0.5 s delay had passed.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:kill", "a2:kill"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_EQ(tweens.Kill(nullptr), 0) << "no target is not a target";
}

TEST_F(TweenFixture, KillByTargetWithCompleteJumpsToTheEnd) {
    value = 1.0f;
    // Relative to the starting 1 this ends at 5, so the 9 expected below can only come from the
    // later tween.
    Tween a = Value(4.0f, 1.0f).SetRelative();
    Tween later = Value(9.0f, 1.0f).SetDelay(5.0f);
    Logged(a, "a");
    Logged(later, "later");
    Step(0.5f);
    EXPECT_EQ(tweens.Kill(&value, true), 2);
    EXPECT_NEAR(value, 9.0f, 1e-5f) << "the later tween completes last and wins";
    // Each tween runs through its remaining callbacks before the next is touched. The later one
    // still reports a start, although its 5 s delay was cut short.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:complete", "a:kill", "later:start",
                                             "later:complete", "later:kill"}));
}

TEST_F(TweenFixture, KillByTargetReachesIntoSequences) {
    int sequenceKills = 0;
    Sequence s = tweens.CreateSequence();
    // The tween of value is second in line and would begin only after 1 s, so the kill at 0.5 s
    // finds it waiting.
    s.Append(Other(1.0f, 1.0f)).Append(Value(5.0f, 1.0f)).OnKill([&] { ++sequenceKills; });
    Step(0.5f);
    EXPECT_TRUE(tweens.IsTweening(&value)) << "a tween waiting inside a sequence counts";
    // The result is 1 although the sequence holds two tweens and ends as a whole.
    EXPECT_EQ(tweens.Kill(&value), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(sequenceKills, 1);
    // Two more seconds would outlast the remaining 1.5 s of the sequence, so a surviving second
    // tween would have written by then.
    Step(1.0f, 2);
    EXPECT_EQ(writes, 0) << "the whole sequence is gone, so it can never reach the target";
    EXPECT_NEAR(other, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, SetTargetLaterIsWhatKillMatches) {
    int owner = 0;
    // The setter still writes value; SetTarget changes only the key that Kill compares.
    Tween t = Value(10.0f, 1.0f).SetTarget(&owner);
    EXPECT_EQ(t.GetTarget(), &owner);
    EXPECT_EQ(tweens.Kill(&value), 0);
    EXPECT_EQ(tweens.Kill(&owner), 1);
}

// ---------------------------------------------------------------------------------------
// Handles

TEST_F(TweenFixture, AHandleToAReusedSlotIsInert) {
    Tween old = Value(10.0f, 1.0f);
    old.Kill();
    Step(0.1f);  // the slot goes back to the pool between updates
    Tween fresh = Other(10.0f, 1.0f);
    // The rest of the test means something only if both handles point at the same slot, hence an
    // ASSERT. The ids must still differ, or the old handle would act on the new tween.
    ASSERT_EQ(fresh.GetId().index, old.GetId().index) << "the slot was reused";
    EXPECT_NE(fresh.GetId(), old.GetId());

    old.Pause();
    // Any of these settings reaching the new tween would show below: after 0.5 s InQuad would give
    // 2.5 instead of 5, the delay would give 0, and three loops would keep it active past 1 s.
    old.SetEase(Ease::InQuad).SetLoops(3).SetDelay(2.0f).OnComplete([] { FAIL() << "never"; });
    old.Complete();
    old.Kill();
    old.Restart();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.ElapsedPercentage(), 0.0f);

    EXPECT_TRUE(fresh.IsPlaying());
    Step(0.5f);
    EXPECT_NEAR(other, 5.0f, 1e-5f) << "linear, undelayed, unlooped: untouched by the old handle";
    Step(0.5f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenFixture, ACompletedTweenIsInactiveAndItsSlotReused) {
    Tween t = Value(1.0f, 0.1f);
    Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    // The tween ended in the previous update; this extra one lets its slot return to the pool
    // before the next tween is made.
    Step(0.1f);
    Tween next = Value(2.0f, 0.1f);
    EXPECT_EQ(next.GetId().index, t.GetId().index);
    EXPECT_EQ(tweens.GetPoolSize(), 1u);
}

// ---------------------------------------------------------------------------------------
// Changes from inside callbacks

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
    Tween victim;
    Tween created;
    int victimWrites = 0;
    float third = 0.0f;
    // The callback holds victim and created by reference, so victim can be filled in afterwards.
    // It has to be made second to come later in the walk. Once it is killed the IsActive check
    // fails, so only one tween is created.
    Value(10.0f, 1.0f).OnUpdate([&] {
        if (victim.IsActive()) {
            victim.Kill();
            created = tweens
                          .To<float>(
                              &third, [&] { return third; }, [&](float f) { third = f; }, 10.0f, 1.0f)
                          .SetEase(Ease::Linear);
        }
    });
    victim = tweens.To<float>(
        &other, [&] { return other; },
        [&](float f) {
            other = f;
            ++victimWrites;
        },
        10.0f, 1.0f);
    Step(0.25f);
    EXPECT_EQ(victimWrites, 0) << "killed before its turn in the same walk";
    EXPECT_TRUE(created.IsActive());
    EXPECT_EQ(third, 0.0f) << "a tween made during the walk waits for the next update";
    Step(0.25f);
    // The new tween has had one step of 0.25 s, giving 2.5, while the first has had two and stands
    // at 5.
    EXPECT_NEAR(third, 2.5f, 1e-5f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_EQ(victimWrites, 0);
}

TEST_F(TweenFixture, ATweenMayKillOrCompleteItselfFromItsOwnCallback) {
    int updates = 0;
    Tween self = Value(10.0f, 1.0f);
    self.OnUpdate([&] {
        // The second update comes at 0.5 s, after the setter wrote 5, and the value stays there
        // for the last two steps.
        if (++updates == 2) self.Kill();
    });
    Tween quick = Other(10.0f, 1.0f);
    // Completing here writes 10 in the middle of the first step. If that step then went on with
    // its own write, other would end at 2.5.
    quick.OnStart([&] { quick.Complete(); });
    Step(0.25f, 4);
    EXPECT_EQ(updates, 2);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_NEAR(other, 10.0f, 1e-5f) << "completed from OnStart and not overwritten after";
    EXPECT_FALSE(quick.IsActive());
}

TEST_F(TweenFixture, OnCompleteMayChainTheNextTweenOfTheSameTarget) {
    int completes = 0;
    Value(4.0f, 0.5f).OnComplete([&] {
        ++completes;
        Value(0.0f, 0.5f).OnComplete([&] { ++completes; });
    });
    Step(0.25f, 2);
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    // Only the chained tween is left; the finished one no longer counts, even right after the
    // update that ended it.
    EXPECT_EQ(tweens.GetActiveCount(), 1);
    Step(0.25f);
    EXPECT_NEAR(value, 2.0f, 1e-5f) << "the new tween starts from where the first ended";
    Step(0.25f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST_F(TweenFixture, KillByTargetFromACallbackOfThatTarget) {
    int kills = 0;
    Value(10.0f, 1.0f).OnKill([&] { ++kills; });
    Value(10.0f, 2.0f).SetDelay(1.0f).OnKill([&] { ++kills; });
    // This fires at 0.5 s, when one tween of value is running and the other is still in its 1 s
    // delay; both must report a kill.
    Other(1.0f, 0.5f).OnComplete([&] { tweens.Kill(&value); });
    Step(0.25f, 2);
    EXPECT_EQ(kills, 2);
    const float stopped = value;
    Step(0.25f, 4);
    EXPECT_EQ(value, stopped);
}

TEST_F(TweenFixture, UpdateFromInsideACallbackIsRefused) {
    // If the inner call took effect, its 5 s would carry the 1 s tween to its end at 10; 2.5 means
    // only the outer step counted.
    Value(10.0f, 1.0f).OnUpdate([&] { tweens.Update(5.0f); });
    Step(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
}

TEST(TweenManagerLifetime, DestroyingTheManagerCallsNothing) {
    int calls = 0;
    auto target = std::make_unique<float>(0.0f);
    {
        engine::TweenManager tweens;
        float* t = target.get();
        tweens
            .To<float>(
                t, [t] { return *t; }, [t](float f) { *t = f; }, 1.0f, 1.0f)
            .OnKill([&] { ++calls; })
            .OnComplete([&] { ++calls; });
        // Stopping halfway leaves the tween active when the manager is destroyed. A getter or
        // setter call from the destructor would then touch freed memory.
        tweens.Update(0.5f);
        target.reset();  // the target goes first, as when a scene is torn down
    }
    EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------------------------------
// Pooling

TEST(TweenPool, SteadyStateCreationAndUpdatesAllocateNothing) {
    engine::TweenManager tweens;
    // The vector is never resized, so the pointers the lambdas capture stay valid.
    std::vector<float> values(200, 0.0f);
    auto makeAll = [&] {
        for (float& v : values) {
            float* p = &v;
            tweens
                .To<float>(
                    p, [p] { return *p; }, [p](float f) { *p = f; }, 1.0f, 0.5f)
                .SetLoops(2, engine::LoopType::Yoyo)
                .OnComplete([p] { *p += 1.0f; });
        }
        // The sequence shares targets with the first five plain tweens, so Kill on the first value
        // during the warm-up reaches both a plain tween and a running sequence.
        Sequence s = tweens.CreateSequence();
        for (int i = 0; i < 5; ++i) {
            float* p = &values[static_cast<size_t>(i)];
            s.Append(tweens.To<float>(
                p, [p] { return *p; }, [p](float f) { *p = f; }, 2.0f, 0.1f));
            s.AppendCallback([p] { *p += 0.0f; });
        }
    };
    // Warm up: the pool and its lists grow to the working size once.
    for (int round = 0; round < 3; ++round) {
        makeAll();
        tweens.Update(0.25f);
        tweens.Kill(&values[0]);
        tweens.Update(0.25f);
        tweens.KillAll();
        // An update of zero length moves no tween but lets the killed slots go back to the pool
        // before the next round.
        tweens.Update(0.0f);
    }
    const std::size_t pool = tweens.GetPoolSize();

    testing_support::CountAllocations count;
    makeAll();
    // Ten steps make 0.5 s, one of the two loops, so the plain tweens are still active when
    // KillAll completes them and their callbacks run inside the counted stretch too.
    for (int i = 0; i < 10; ++i) tweens.Update(0.05f);
    tweens.Kill(&values[0]);
    tweens.KillAll(true);
    tweens.Update(0.0f);
    EXPECT_EQ(count.Stop(), 0u);
    EXPECT_EQ(tweens.GetPoolSize(), pool) << "slots are reused, not added";
}

}  // namespace
