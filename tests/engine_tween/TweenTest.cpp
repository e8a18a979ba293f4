// Single tweens: values over time, eases, delays, loops, From and relative, controls.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using tween_test::TweenFixture;

// ---------------------------------------------------------------------------------------
// Value at a given time

struct TimedCase {
    Ease ease;
    // Seconds from creation to the check. It may exceed the 1 s duration, as in the 3.0 case.
    float at;
    float expected;  // of a tween from 0 to 10 over 1 s
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one TweenFixture already has.
class TweenAtTime : public TweenFixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TweenAtTime, ShowsTheEasedValue) {
    const TimedCase& c = GetParam();
    // Value() has already set Linear, so this also relies on a later SetEase replacing an earlier
    // one.
    Value(10.0f, 1.0f).SetEase(c.ease);
    // Reached in small steps and in one step alike.
    const int steps = 8;
    // At 3.0 each step is 0.375 s, so the tween ends on the third step and the other five must
    // leave the value at 10.
    Step(c.at / steps, steps);
    EXPECT_NEAR(value, c.expected, 1e-3f);

    // A second manager and a local value keep this run apart from the fixture's tween, so both
    // start from 0 and can be held to the same expected number.
    engine::TweenManager fresh;
    float v = 0.0f;
    fresh
        .To<float>(
            nullptr, [&] { return v; }, [&](float f) { v = f; }, 10.0f, 1.0f)
        .SetEase(c.ease);
    fresh.Update(c.at);
    EXPECT_NEAR(v, c.expected, 1e-3f);
}

// The eased numbers are the curve at that time multiplied by 10. InQuad at 0.5 is 0.25, giving
// 2.5; OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, giving 4.375; InOutCubic at 0.25 is 4 * 0.25^3
// = 0.0625, giving 0.625. OutBack is past its end value at the halfway point, so eased values must
// not be clamped to the 0 to 10 range.
INSTANTIATE_TEST_SUITE_P(
    LinearAndEased, TweenAtTime,
    ::testing::Values(TimedCase{Ease::Linear, 0.25f, 2.5f}, TimedCase{Ease::Linear, 0.5f, 5.0f},
                      TimedCase{Ease::Linear, 0.9f, 9.0f}, TimedCase{Ease::Linear, 1.0f, 10.0f},
                      TimedCase{Ease::Linear, 3.0f, 10.0f}, TimedCase{Ease::InQuad, 0.5f, 2.5f},
                      TimedCase{Ease::OutQuad, 0.25f, 4.375f}, TimedCase{Ease::InOutCubic, 0.25f, 0.625f},
                      TimedCase{Ease::OutBack, 0.5f, 10.876975f}, TimedCase{Ease::OutBounce, 0.5f, 7.65625f},
                      TimedCase{Ease::OutElastic, 1.0f, 10.0f}));

// Calls To directly because the fixture's Value() and Other() set Linear themselves and would hide
// the manager's default.
TEST_F(TweenFixture, DefaultEaseIsOutQuadAndCanBeChanged) {
    tweens.To<float>(
        &value, [this] { return value; }, [this](float f) { value = f; }, 10.0f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);

    // The default applies to tweens created from here on. At half time OutQuad shows 7.5 and
    // InQuad 2.5, so the two checks tell the eases apart.
    tweens.SetDefaultEase(Ease::InQuad);
    tweens.To<float>(
        &other, [this] { return other; }, [this](float f) { other = f; }, 10.0f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(other, 2.5f, 1e-4f);
}

TEST_F(TweenFixture, EveryValueKindInterpolates) {
    engine::Vector2 v2;
    engine::Vector3 v3;
    // Black starts opaque, so fading to alpha 0 passes through 0.5 at half time.
    engine::Color c = engine::Color::Black();
    engine::Quaternion q;
    tweens
        .To<engine::Vector2>(
            nullptr, [&] { return v2; }, [&](engine::Vector2 x) { v2 = x; }, {4.0f, -2.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<engine::Vector3>(
            nullptr, [&] { return v3; }, [&](engine::Vector3 x) { v3 = x; }, {2.0f, 4.0f, 6.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<engine::Color>(
            nullptr, [&] { return c; }, [&](engine::Color x) { c = x; }, {1.0f, 0.5f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<engine::Quaternion>(
            nullptr, [&] { return q; }, [&](engine::Quaternion x) { q = x; },
            engine::Quaternion::Euler(0.0f, 90.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(v2.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v2.y, -1.0f, 1e-4f);
    EXPECT_NEAR(v3.y, 2.0f, 1e-4f);
    EXPECT_NEAR(v3.z, 3.0f, 1e-4f);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f) << "alpha fades too";
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-2f) << "rotations turn about one axis at an even rate";
    Step(0.5f);
    EXPECT_NEAR(q.EulerAngles().y, 90.0f, 1e-2f);
}

// Each tween has a quarter-time check to show which way it turns, since the end value alone would
// not reveal the path in between.
TEST_F(TweenFixture, EulerAnglesTakeTheShortWayUnlessToldOtherwise) {
    engine::Vector3 fast{0.0f, 350.0f, 0.0f};
    engine::Vector3 beyond;
    tweens
        .ToEulerAngles(
            nullptr, [&] { return fast; }, [&](engine::Vector3 e) { fast = e; }, {0.0f, 10.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .ToEulerAngles(
            nullptr, [&] { return beyond; }, [&](engine::Vector3 e) { beyond = e; }, {0.0f, 720.0f, 0.0f},
            1.0f, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_NEAR(fast.y, 355.0f, 1e-3f) << "350 to 10 goes up through 360, 20 degrees in all";
    EXPECT_NEAR(beyond.y, 180.0f, 1e-3f);
    Step(0.75f);
    // The result is left at 370 and not wrapped back to 10, so code that reads these angles must
    // accept values beyond 360.
    EXPECT_NEAR(fast.y, 370.0f, 1e-3f);
    EXPECT_NEAR(beyond.y, 720.0f, 1e-3f) << "two whole turns";
}

TEST_F(TweenFixture, ZeroDurationEndsOnItsFirstUpdate) {
    Tween t = Value(5.0f, 0.0f);
    Logged(t, "t");
    EXPECT_EQ(value, 0.0f) << "nothing happens before an update";
    // Any time step will do, as there is no duration to fill. Start, complete and kill then all
    // arrive within this one update, in that order.
    Step(0.016f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:complete", "t:kill"}));
    EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------------------
// Delay and start values

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    Tween t = Value(10.0f, 1.0f).SetDelay(0.5f);
    Logged(t, "t");
    Step(0.25f);
    EXPECT_EQ(writes, 0) << "nothing is written during the delay";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.ElapsedPercentage(), 0.0f);

    value = 4.0f;  // something else moves the target meanwhile
    // This uses up the delay exactly, with no time to spare: the tween starts, reads 4 and shows
    // progress 0. Both 0.25 steps are exact in binary, so rounding cannot push the start into the
    // next update.
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start"}));
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-4f) << "from 4, where it was when the tween started";
    Step(0.5f);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
}

TEST_F(TweenFixture, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    Value(10.0f, 1.0f).SetDelay(0.5f);
    // The delay takes 0.5 of the 0.75 s and the remaining 0.25 s moves the value to 2.5. Dropping
    // the remainder would make a tween's timing depend on the frame rate.
    Step(0.75f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// Loops

struct LoopCase {
    LoopType type;
    int loops;
    float at;
    float expected;  // of a tween from 0 to 10 over 1 s
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueFollowsTheLoopType) {
    const LoopCase& c = GetParam();
    int steps = 0;
    int completes = 0;
    // OnStepComplete counts the end of each loop, the last one included, while OnComplete counts
    // the end of the whole tween.
    Value(10.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    Step(c.at / 10.0f, 10);
    EXPECT_NEAR(value, c.expected, 1e-3f);
    // One loop lasts 1 s, so the loop count is also the total length in seconds and can be
    // compared with the time directly.
    if (c.at >= static_cast<float>(c.loops)) {
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    } else {
        EXPECT_EQ(completes, 0);
    }
}

// At 1.25 s each type is a quarter into its second loop: Restart shows 2.5 again, Yoyo is on its
// way back at 7.5, and Incremental adds to the first loop's 10 to show 12.5. An even number of
// Yoyo loops ends at the start value, 0. The cases at 5 and 9 s run past the end and must hold the
// final value.
INSTANTIATE_TEST_SUITE_P(
    RestartYoyoIncremental, TweenLoops,
    ::testing::Values(LoopCase{LoopType::Restart, 3, 1.25f, 2.5f},
                      LoopCase{LoopType::Restart, 3, 3.0f, 10.0f}, LoopCase{LoopType::Yoyo, 3, 1.25f, 7.5f},
                      LoopCase{LoopType::Yoyo, 3, 2.5f, 5.0f}, LoopCase{LoopType::Yoyo, 3, 3.0f, 10.0f},
                      LoopCase{LoopType::Yoyo, 2, 2.0f, 0.0f}, LoopCase{LoopType::Yoyo, 2, 5.0f, 0.0f},
                      LoopCase{LoopType::Incremental, 3, 1.25f, 12.5f},
                      LoopCase{LoopType::Incremental, 3, 3.0f, 30.0f},
                      LoopCase{LoopType::Incremental, 3, 9.0f, 30.0f}));

// Easing the return leg as a fresh tween from 10 to 0 would give 10 - 0.625 = 9.375 here, not
// 5.625.
TEST_F(TweenFixture, YoyoPlaysTheEaseBackwardsInTime) {
    Value(10.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(0.75f);
    const float forward = value;  // InQuad at 0.75: 5.625
    Step(0.5f);                   // 0.25 into the way back: the mirror of 0.75
    EXPECT_NEAR(value, forward, 1e-3f);
}

TEST_F(TweenFixture, InfiniteLoopsNeverComplete) {
    int steps = 0;
    int completes = 0;
    Tween t =
        Value(10.0f, 0.3f).SetLoops(engine::kInfiniteLoops).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
    Step(0.1f, 1000);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
    // 100 s of 0.3 s loops is 333.3 loops. The margin of one allows for rounding in the thousand
    // added steps.
    EXPECT_NEAR(steps, 333, 1);
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 10.0f);

    t.Complete();  // ends the loop in progress
    EXPECT_NEAR(value, 10.0f, 1e-5f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, AHugeFrameCrossesManyLoopsAtOnce) {
    int steps = 0;
    Value(10.0f, 0.001f).SetLoops(engine::kInfiniteLoops).OnStepComplete([&] { ++steps; });
    // 60 s over loops of 0.001 s is about 60000 loops in a single update. The test fixes only the
    // bounds, at least one callback and at most 100, not an exact count.
    Step(60.0f);
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 100) << "a long stall does not call back thousands of times";
}

// ---------------------------------------------------------------------------------------
// From and relative

TEST_F(TweenFixture, FromJumpsToTheEndValueAndReturns) {
    value = 3.0f;
    // From() takes the current 3 as the value to return to and writes 10 at the call itself,
    // without waiting for an update or for the delay to end.
    Tween t = Value(10.0f, 1.0f).SetDelay(0.5f).From();
    EXPECT_EQ(value, 10.0f) << "at once, so a fade-in is invisible during its delay";
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 6.5f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, RelativeFromStartsOffsetFromTheCurrentValue) {
    value = 3.0f;
    // With true, the given 2 is an offset: the tween starts at 3 + 2 = 5 and runs back to 3.
    Value(2.0f, 1.0f).From(true);
    EXPECT_EQ(value, 5.0f);
    Step(1.0f);
    EXPECT_NEAR(value, 3.0f, 1e-5f);
}

TEST_F(TweenFixture, RelativeEndIsAddedToTheValueAtTheStart) {
    value = 3.0f;
    Value(2.0f, 1.0f).SetRelative().SetDelay(0.2f);
    Step(0.1f);
    value = 10.0f;  // moved during the delay
    // The first 0.1 s finishes the 0.2 s delay and the other 0.5 s is half the tween. The end is
    // worked out from the value read at that start, 10 + 2 = 12, not from the 3 present at
    // creation.
    Step(0.6f);
    EXPECT_NEAR(value, 11.0f, 1e-4f) << "halfway from 10 to 12";
    Step(1.0f);
    EXPECT_NEAR(value, 12.0f, 1e-5f);
}

TEST_F(TweenFixture, RelativeRotationTurnsByTheGivenRotation) {
    engine::Quaternion q = engine::Quaternion::Euler(0.0f, 30.0f, 0.0f);
    tweens
        .To<engine::Quaternion>(
            nullptr, [&] { return q; }, [&](engine::Quaternion x) { q = x; },
            engine::Quaternion::Euler(0.0f, 90.0f, 0.0f), 1.0f)
        .SetRelative()
        .SetLoops(2, LoopType::Incremental)
        .SetEase(Ease::Linear);
    // The start of 30 degrees plus the 90 given makes 120. Incremental then adds another 90 in the
    // second loop, passing 165 at its middle and ending at 210.
    Step(1.0f);
    EXPECT_NEAR(q.EulerAngles().y, 120.0f, 1e-2f);
    Step(0.5f);
    EXPECT_NEAR(q.EulerAngles().y, 165.0f, 1e-2f) << "the second loop continues from 120";
    Step(0.5f);
    EXPECT_NEAR(q.EulerAngles().y, 210.0f, 1e-2f);
}

// ---------------------------------------------------------------------------------------
// Controls

TEST_F(TweenFixture, OnCompleteRunsExactlyOncePerPlayThrough) {
    int completes = 0;
    Tween t = Value(10.0f, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    // One second in all, twice the duration. The tween completes on the second step, and the last
    // two must not call back again.
    Step(0.25f, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive()) << "kept: auto-kill is off";
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Complete();
    t.Kill(true);  // completing again on the way out does not repeat it
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, RestartReplaysFromTheCapturedStart) {
    int completes = 0;
    int starts = 0;
    value = 2.0f;
    Tween t =
        Value(10.0f, 1.0f).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    Step(1.0f);
    value = 100.0f;  // start values once taken are kept
    // Restart writes the captured start value at once, before any update, and the tween then runs
    // from 2 to 10 again, with 6 at half time.
    t.Restart();
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(value, 6.0f, 1e-4f);
    Step(0.5f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(starts, 1) << "OnStart is for the first start only";
}

TEST_F(TweenFixture, PauseStopsTimeIncludingTheDelay) {
    Tween t = Value(10.0f, 1.0f).SetDelay(0.5f).Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Long enough to use up the whole delay if pausing did not hold it. After Play, 0.75 s covers
    // the full 0.5 s delay and a quarter of the tween.
    Step(1.0f);
    EXPECT_EQ(writes, 0);
    t.Play();
    Step(0.75f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    t.Pause();
    Step(1.0f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.25f, 1e-4f);
    t.Play();
    Step(0.75f);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
}

TEST_F(TweenFixture, ElapsedPercentageOverAllLoopsOrOne) {
    Tween t = Value(10.0f, 1.0f).SetLoops(2);
    // 1.5 of 2 s overall is 0.75, while the second loop alone is half done. The false argument
    // asks for the single loop in both ElapsedPercentage and Duration.
    Step(1.5f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.75f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(false), 0.5f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
}

TEST_F(TweenFixture, CompleteBeforeTheStartReadsValuesAndJumpsToTheEnd) {
    value = 1.0f;
    Tween t = Value(4.0f, 1.0f).SetRelative().SetDelay(2.0f);
    Logged(t, "t");
    // The delay has not passed, so Complete has to start the tween first: it reads 1, adds the
    // relative 4 and writes 5. OnStart still comes before OnComplete.
    t.Complete();
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:complete", "t:kill"}));
}

TEST_F(TweenFixture, DefaultHandleIsInert) {
    Tween t;
    // A default-constructed handle belongs to no tween, yet each setter and control must still
    // return a handle that can be chained. Queries then answer false, 0 or null.
    t.SetEase(Ease::OutBack).SetLoops(3).Pause().Play().Restart();
    t.Complete();
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.ElapsedPercentage(), 0.0f);
    EXPECT_EQ(t.GetTarget(), nullptr);
}

}  // namespace
