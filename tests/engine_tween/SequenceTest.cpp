// Sequences: placement on the timeline, callback order, start values of later items,
// loops, nesting, and what may not be added once a sequence runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using tween_test::TweenFixture;

// Adds a clock to the shared tween fixture, so that callbacks can record when they ran as well as
// in what order. Run moves the clock, and the callbacks made by Timed and Mark append a name and
// the current time to one shared timeline.
class SequenceFixture : public TweenFixture {
protected:
    float clock = 0.0f;  // the time of the update in progress
    std::vector<std::pair<std::string, float>> timeline;

    // A tween of its own float that records its start and completion times.
    Tween Timed(const std::string& name, float duration, float* slot) {
        // The slot is captured as a bare pointer, so the float must outlive the tween. The name is
        // copied into each callback because the caller's string may be a temporary.
        return tweens
            .To<float>(
                slot, [slot] { return *slot; }, [slot](float f) { *slot = f; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { timeline.emplace_back(name + ":start", clock); })
            .OnComplete([this, name] { timeline.emplace_back(name + ":complete", clock); });
    }
    // The returned callback keeps its own copy of the name but refers to this fixture for the
    // clock and the timeline.
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { timeline.emplace_back(name, clock); };
    }
    void Run(float dt, int times) {
        for (int i = 0; i < times; ++i) {
            // The clock moves first, so a callback is stamped with the time at the end of its
            // step. Recorded times are therefore multiples of the step and not the exact moment
            // inside it.
            clock += dt;
            tweens.Update(dt);
        }
    }
};

TEST_F(SequenceFixture, AppendJoinInsertPlaceItemsAndCallbacksRunInTimeOrder) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Timed("a", 1.0f, &a))
        .Join(Timed("b", 0.5f, &b))           // with a, at 0
        .AppendCallback(Mark("cb"))           // at 1
        .Append(Timed("c", 1.0f, &c))         // 1 to 2
        .Insert(0.25f, Timed("d", 0.5f, &d))  // 0.25 to 0.75
        .AppendInterval(0.5f)                 // ends at 2.5
        .OnComplete(Mark("seq:complete"));
    // Only a, c and the interval add length: 1 + 1 + 0.5. The joined and the inserted tween both
    // end before a does and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(tweens.GetActiveCount(), 1) << "only the sequence is top-level";

    // Steps of 0.125 s are exact in binary floating point, so the clock gathers no rounding error
    // and the times below can be compared for equality.
    Run(0.125f, 12);  // to 1.5
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    Run(0.125f, 8);  // to 2.5
    using E = std::pair<std::string, float>;
    // Items at time 0 start in the first update, hence 0.125. At 1.0 three things fall into one
    // update and must keep this order: a completes, the callback runs, then c starts.
    EXPECT_EQ(timeline, (std::vector<E>{{"a:start", 0.125f},
                                        {"b:start", 0.125f},
                                        {"d:start", 0.25f},
                                        {"b:complete", 0.5f},
                                        {"d:complete", 0.75f},
                                        {"a:complete", 1.0f},
                                        {"cb", 1.0f},
                                        {"c:start", 1.0f},
                                        {"c:complete", 2.0f},
                                        {"seq:complete", 2.5f}}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST_F(SequenceFixture, OneLongFrameKeepsTheOrder) {
    float a = 0, c = 0;
    tweens.CreateSequence()
        .Append(Timed("a", 1.0f, &a))
        .AppendCallback(Mark("cb"))
        .Append(Timed("c", 1.0f, &c))
        .OnComplete(Mark("seq:complete"));
    // A single 5 s step covers the whole 2 s timeline, so every start and end falls into the same
    // update and only the order can be checked.
    Run(5.0f, 1);
    std::vector<std::string> names;
    for (auto& e : timeline) names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::string>{"a:start", "a:complete", "cb", "c:start", "c:complete",
                                               "seq:complete"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
}

TEST_F(SequenceFixture, ItemsInsertedOutOfOrderPlayInTimeOrder) {
    // The item at 1 is added before the item at 0. If items played in the order they were added,
    // value would end on 5.
    tweens.CreateSequence().Insert(1.0f, Value(10.0f, 1.0f)).Insert(0.0f, Value(5.0f, 1.0f));
    Run(5.0f, 1);
    EXPECT_NEAR(value, 10.0f, 1e-5f) << "the later tween ran last, starting from where the earlier one ended";
}

TEST_F(SequenceFixture, LaterItemsReadTheirStartWhenTheyBegin) {
    // Rise, hold, come down: one value, three items.
    bool holding = false;
    tweens.CreateSequence()
        .Append(Value(5.0f, 0.5f))
        .AppendCallback([&] { holding = true; })
        .AppendInterval(0.25f)
        .Append(Value(0.0f, 0.5f).OnStart([&] { holding = false; }))
        .Append(Value(2.0f, 0.5f).SetRelative());
    Run(0.25f, 1);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    // At 0.5 s the rise has ended and the callback placed at that same moment has run.
    Run(0.25f, 1);
    EXPECT_TRUE(holding);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    Run(0.25f, 1);
    EXPECT_FALSE(holding) << "the fall has begun";
    // Now at 1 s. The fall began at 0.75 s, so it is halfway through its 0.5 s.
    Run(0.25f, 1);
    EXPECT_NEAR(value, 2.5f, 1e-5f) << "the fall goes from 5, not from the 0 there was at creation";
    // Now at 1.5 s. The fall ended at 1.25 s and the last item is halfway through its relative
    // move of 2.
    Run(0.25f, 2);
    EXPECT_NEAR(value, 1.0f, 1e-5f) << "relative to the 0 the fall ended on";
    Run(0.25f, 1);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
}

TEST_F(SequenceFixture, PrependIntervalShiftsEverything) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    // The interval is put in last but moves what is already there, callbacks included: the tween
    // from 0 to 1 and the callback from 0.5 to 1.5.
    s.Append(Timed("a", 1.0f, &a)).InsertCallback(0.5f, Mark("cb")).PrependInterval(1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Run(0.5f, 4);
    using E = std::pair<std::string, float>;
    EXPECT_EQ(timeline, (std::vector<E>{{"a:start", 1.0f}, {"cb", 1.5f}, {"a:complete", 2.0f}}));
}

TEST_F(SequenceFixture, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    int marks = 0;
    int steps = 0;
    int completes = 0;
    int childStarts = 0;
    int childCompletes = 0;
    tweens.CreateSequence()
        .Append(Value(10.0f, 1.0f).OnStart([&] { ++childStarts; }).OnComplete([&] { ++childCompletes; }))
        .InsertCallback(0.5f, [&] { ++marks; })
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // Five steps make 1.25 s, which is 0.25 s into the second loop, so value is a quarter of 10.
    Run(0.25f, 5);
    EXPECT_NEAR(value, 2.5f, 1e-4f) << "second loop, from the start again";
    Run(0.25f, 7);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
    EXPECT_EQ(marks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    // The start callback belongs to the child's first run and is not repeated by the loops, unlike
    // its completion.
    EXPECT_EQ(childStarts, 1);
    EXPECT_EQ(childCompletes, 3) << "a child completes in every loop";
}

TEST_F(SequenceFixture, YoyoLoopsPlayTheTimelineBackwards) {
    int marks = 0;
    tweens.CreateSequence()
        .Append(Value(10.0f, 1.0f))
        .InsertCallback(0.5f, [&] { ++marks; })
        .SetLoops(3, LoopType::Yoyo);
    // 1.25 s is a quarter of the way into the backward pass, so value has dropped from 10 to 7.5.
    Run(0.25f, 5);
    EXPECT_NEAR(value, 7.5f, 1e-4f) << "on the way back";
    Run(0.25f, 3);
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    Run(0.25f, 4);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
    // Three passes run forward, back and forward again. The callback is crossed three times but
    // counted only on the first and third.
    EXPECT_EQ(marks, 2) << "callbacks fire on the forward passes";
}

TEST_F(SequenceFixture, NestedSequencesPlayInsideTheirParent) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Value(4.0f, 1.0f)).Append(Value(0.0f, 1.0f));
    Sequence outer = tweens.CreateSequence();
    // Join places the tween at the start of the item appended last, here the inner sequence at 1
    // s. The inner one lasts 2 s, so the whole runs to 3 s.
    outer.AppendInterval(1.0f).Append(inner).Join(Other(3.0f, 1.0f)).OnComplete(Mark("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    // At 1.5 s the inner sequence is 0.5 s in: its first tween is halfway to 4 and the joined one
    // halfway to 3.
    Run(0.5f, 3);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    EXPECT_NEAR(other, 1.5f, 1e-5f);
    Run(0.5f, 3);
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    EXPECT_NEAR(other, 3.0f, 1e-5f);
    ASSERT_EQ(timeline.size(), 1u);
    EXPECT_FALSE(inner.IsActive()) << "killed with its parent";
}

TEST_F(SequenceFixture, ACreatedPausedSequenceWaitsAndAnEmptyOneEndsAtOnce) {
    Sequence s = tweens.CreateSequence().Pause();
    Run(1.0f, 3);
    // An empty sequence has nothing to play, so only the pause keeps it alive through these three
    // seconds. That leaves time to add the callback.
    EXPECT_TRUE(s.IsActive());
    s.OnComplete(Mark("done"));  // added later, as a closing screen does
    s.Play();
    // With no length to play, the first update after Play completes it however short the step is.
    Run(0.016f, 1);
    ASSERT_EQ(timeline.size(), 1u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, CompleteRunsWhatIsLeftInOrder) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Timed("a", 1.0f, &a))
        .AppendCallback(Mark("cb"))
        .Append(Timed("b", 1.0f, &b))
        .OnComplete(Mark("seq"));
    Run(0.5f, 1);
    // The completion does all its work inside this call, without another update: the running tween
    // is finished, then the callback and the tween not yet started follow in timeline order.
    s.Complete();
    std::vector<std::string> names;
    for (auto& e : timeline) names.push_back(e.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"a:start", "a:complete", "cb", "b:start", "b:complete", "seq"}));
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, RestartPutsEveryTargetBackEarliestFirst) {
    Sequence s = tweens.CreateSequence();
    // Without SetAutoKill(false) the sequence would be gone after its last item and Restart would
    // have nothing to act on.
    s.Append(Value(5.0f, 1.0f)).Append(Value(8.0f, 1.0f)).SetAutoKill(false);
    Run(1.0f, 2);
    EXPECT_NEAR(value, 8.0f, 1e-5f);
    // Both tweens write the same float and have different starts, 0 and 5, so the result depends
    // on whose start is left standing.
    s.Restart();
    EXPECT_NEAR(value, 0.0f, 1e-5f) << "the first tween's start, not the second's";
    // 1.5 s after the restart the second tween is halfway from 5 to 8.
    Run(1.5f, 1);
    EXPECT_NEAR(value, 6.5f, 1e-5f);
}

TEST_F(SequenceFixture, ASequenceThatStartedTakesNothingMore) {
    Sequence s = tweens.CreateSequence();
    s.Append(Value(1.0f, 1.0f));
    Run(0.5f, 1);
    // Made after the sequence has begun, so all three additions below are refused and the duration
    // stays at 1.
    Tween late = Other(2.0f, 1.0f);
    s.Append(late).AppendCallback(Mark("late")).AppendInterval(3.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // Two half-second steps finish the first tween's sequence and also give the refused tween its
    // full second.
    Run(0.5f, 2);
    EXPECT_NEAR(other, 2.0f, 1e-5f) << "the refused tween played on its own";
    EXPECT_TRUE(timeline.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, ATweenInsideASequenceIsControlledOnlyThroughIt) {
    Tween child = Value(10.0f, 1.0f);
    Sequence s = tweens.CreateSequence();
    s.Append(child);
    s.Append(child);  // twice is refused
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // A child ignores direct control while a sequence owns it. If any of these three calls took
    // effect, the tween would be gone, stand still or last longer, and the halfway value of 5
    // below would be wrong.
    child.Kill();
    child.Pause();
    child.SetLoops(5);
    Run(0.5f, 1);
    EXPECT_TRUE(child.IsActive());
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    Run(0.5f, 1);
    // The child goes inactive together with the sequence that has just ended.
    EXPECT_FALSE(child.IsActive());
    EXPECT_NEAR(value, 10.0f, 1e-5f);
}

TEST_F(SequenceFixture, InfiniteLoopsOfASequenceNeverComplete) {
    int completes = 0;
    int steps = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Value(1.0f, 0.2f))
        .SetLoops(engine::kInfiniteLoops)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // 400 steps of 0.05 s are 20 s, or 100 loops of 0.2 s.
    Run(0.05f, 400);
    EXPECT_EQ(completes, 0);
    // Adding up 0.05 in floats is not exact, so the last loop may end a step early or late and the
    // count may be off by one.
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_TRUE(s.IsPlaying());
}

}  // namespace
