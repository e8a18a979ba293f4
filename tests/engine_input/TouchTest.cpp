// Touches as the game reads them each frame: phases in the order a phone gives them,
// exact deltas, tap counts and the single-touch switch, fed by scripts and posted events
// through a headless host's main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/input/FingerIdMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

char PhaseLetter(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return 'B';
        case TouchPhase::Moved:
            return 'M';
        case TouchPhase::Stationary:
            return 'S';
        case TouchPhase::Ended:
            return 'E';
        case TouchPhase::Canceled:
            return 'C';
    }
    // Every named phase returns from the switch, so this line is reached only by a value outside
    // the five and still prints something in a failure message.
    return '?';
}

// The touches of the current frame as "finger:phase" words, in list order.
std::string Describe(const Input& input) {
    std::string s;
    for (const Touch& t : input.GetTouches()) {
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId) + ":" + PhaseLetter(t.phase);
    }
    // An empty list reads as "-", so an expected sequence shows a frame without touches as its own
    // entry instead of an empty string.
    return s.empty() ? "-" : s;
}

// Ties a script to a fresh host for the length of one test. The host is declared first because the
// input reference is initialised from it. The destructor unregisters the script while both are
// still alive, as members are destroyed only after its body has run.
struct Rig {
    HeadlessHost host;
    Input& input = host.GetInput();
    InputScript script;
    Rig() { input.AddSource(&script); }
    ~Rig() { input.RemoveSource(&script); }
};

}  // namespace

TEST(Touch, PressDragReleaseGivesEveryPhaseWithExactDeltas) {
    Rig r;
    // Down at frame 2, 20 moves of 8 pixels (frames 3..22), still at 23, lift at 24.
    r.script.Down(2, 0, {540, 400}).DragTo(3, 0, {700, 400}, 20).Up(24, 0);
    // Read before the loop, as the yardstick for the deltaTime of each move below.
    const float frameTime = r.host.GetFrameTime();

    std::vector<Touch> seen;
    for (int frame = 0; frame < 27; ++frame) {
        r.host.RunFrame();
        ASSERT_LE(r.input.GetTouchCount(), 1) << "frame " << frame;
        // The touch lives from frame 2 to frame 24, so two empty frames are checked on either
        // side. The frames between give 23 entries, and seen[i] holds frame i + 2.
        if (frame < 2 || frame > 24) {
            EXPECT_EQ(r.input.GetTouchCount(), 0) << "frame " << frame;
            continue;
        }
        ASSERT_EQ(r.input.GetTouchCount(), 1) << "frame " << frame;
        seen.push_back(r.input.GetTouch(0));
    }
    // Stops the test here if the count is off, since the checks below index up to seen[22].
    ASSERT_EQ(seen.size(), 23u);

    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, (Vector2{540, 400}));
    EXPECT_EQ(seen[0].deltaPosition, Vector2{});
    EXPECT_EQ(seen[0].tapCount, 1);
    // Summing the deltas shows that no movement is lost or counted twice: 20 moves of 8 pixels
    // must give 160, which is 700 - 540.
    Vector2 travelled;
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        EXPECT_EQ(seen[i].phase, TouchPhase::Moved);
        EXPECT_EQ(seen[i].deltaPosition, (Vector2{8, 0}));  // exact: no smoothing
        EXPECT_EQ(seen[i].position, (Vector2{540.0f + 8.0f * static_cast<float>(i), 400}));
        EXPECT_NEAR(seen[i].deltaTime, frameTime, 1e-5);
        travelled += seen[i].deltaPosition;
    }
    EXPECT_EQ(travelled, (Vector2{160, 0}));
    EXPECT_EQ(seen[21].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[21].deltaPosition, Vector2{});
    // Frame 24. The lift was scripted without a position, so the touch ends at the last point of
    // the drag with no further movement.
    EXPECT_EQ(seen[22].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[22].position, (Vector2{700, 400}));
    EXPECT_EQ(seen[22].deltaPosition, Vector2{});
    for (const Touch& t : seen) EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(r.script.IsFinished());
}

// Events posted between frames, and the phases finger 0 shows in each following frame.
TEST(Touch, EveryStageIsSeenEvenWhenEventsCrowdIntoOneFrame) {
    using E = InputEvent;
    // Each inner list is posted just before one frame runs, so its events all reach the input
    // together. The expected list has one word group per frame, and its length sets how many
    // frames run.
    struct Case {
        const char* label;
        std::vector<std::vector<InputEvent>> framesOfEvents;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"down, move, up in separate frames",
         {{E::FingerDown(0, {10, 10})}, {}, {E::FingerMove(0, {20, 10})}, {}, {E::FingerUp(0, {20, 10})}, {}},
         {"0:B", "0:S", "0:M", "0:S", "0:E", "-"}},
        {"a tap inside one frame still begins before it ends",
         {{E::FingerDown(0, {10, 10}), E::FingerUp(0, {10, 10})}, {}, {}},
         {"0:B", "0:E", "-"}},
        {"lift and press again in one frame: the new press waits for the old touch to go",
         {{E::FingerDown(0, {10, 10})}, {E::FingerUp(0, {10, 10}), E::FingerDown(0, {50, 50})}, {}, {}},
         {"0:B", "0:E", "0:B", "0:S"}},
        {"a move back to where the finger was is no movement",
         {{E::FingerDown(0, {10, 10})}, {E::FingerMove(0, {30, 10}), E::FingerMove(0, {10, 10})}},
         {"0:B", "0:S"}},
        {"the system cancels a touch",
         {{E::FingerDown(0, {10, 10})}, {E::FingerCancel(0)}, {}},
         {"0:B", "0:C", "-"}},
        {"moves and lifts of a finger that is not down are ignored",
         {{E::FingerMove(0, {10, 10})}, {E::FingerUp(0, {10, 10})}},
         {"-", "-"}},
        {"two fingers are listed in the order they went down",
         {{E::FingerDown(3, {10, 10})},
          {E::FingerDown(1, {90, 90}), E::FingerMove(3, {12, 10})},
          {E::FingerUp(3, {12, 10})},
          {}},
         {"3:B", "3:M 1:B", "3:E 1:S", "1:S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessHost host;
        Input& input = host.GetInput();
        std::vector<std::string> got;
        // Some phases show up in a frame with nothing posted. In the lift-and-press case both
        // events go in before frame 1, which shows "0:E", and the held-back press appears as "0:B"
        // in frame 2. The size check below lets a case leave out trailing empty frames.
        for (size_t f = 0; f < c.expected.size(); ++f) {
            if (f < c.framesOfEvents.size())
                for (const InputEvent& e : c.framesOfEvents[f]) input.Post(e);
            host.RunFrame();
            got.push_back(Describe(input));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Touch, MovementInTheFrameAFingerWentDownCountsInTheNextDelta) {
    HeadlessHost host;
    Input& input = host.GetInput();
    input.Post(InputEvent::FingerDown(0, {100, 100}));
    input.Post(InputEvent::FingerMove(0, {130, 100}));
    input.Post(InputEvent::FingerMove(0, {145, 90}));
    host.RunFrame();
    // The press is reported where it happened, so the UI hit test uses that point.
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{100, 100}));
    // Nothing is posted before this frame, so its delta comes from the two moves held over from
    // the press. They merge into one step from (100, 100) to (145, 90), which is (45, -10).
    host.RunFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{45, -10}));
    // The moves held over from the first frame must not linger in the queue.
    EXPECT_EQ(input.GetPendingCount(), 0u);
}

TEST(Touch, QuickSecondTapNearbyCountsTwo) {
    struct Case {
        const char* label;
        int gapFrames;   // frames between the first lift and the second press
        Vector2 second;  // where the second tap lands
        int expected;
    };
    const Case cases[] = {
        {"quick and close", 3, {105, 100}, 2},
        {"too far away", 3, {300, 100}, 1},
        {"too late", 60, {100, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Rig r;
        r.script.Tap(0, 0, {100, 100});
        r.script.Tap(1 + c.gapFrames, 0, c.second);
        // Stops on the frame of the second press. The first tap lifts in frame 1, so a gap of 3
        // puts the second press in frame 4, and 1 + 3 + 1 = 5 frames run, 0 to 4.
        r.host.RunFrames(1 + c.gapFrames + 1);
        ASSERT_EQ(r.input.GetTouchCount(), 1);
        EXPECT_EQ(r.input.GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(r.input.GetTouch(0).tapCount, c.expected);
    }
}

TEST(Touch, SingleTouchDeliversOnlyTheFirstFinger) {
    Rig r;
    r.input.SetMultiTouchEnabled(false);
    // The switch set on the input must also be what the application object reports.
    EXPECT_FALSE(r.host.GetScene().GetApplication().GetMultiTouchEnabled());
    r.script.Down(0, 0, {100, 100});
    r.script.Down(0, 1, {500, 500});  // same frame, second finger
    r.script.Move(2, 1, {520, 500});
    r.script.Move(2, 0, {110, 100});
    r.script.Up(3, 0);                // the first lifts while the second stays down
    r.script.Move(5, 1, {540, 500});  // still held back: it began while another was down
    r.script.Up(6, 1);
    r.script.Down(7, 1, {600, 600});  // a new press is the first finger now
    std::vector<std::string> got;
    // Finger 1 stays down through frames 4 and 5 and lifts in frame 6, yet those frames read "-".
    // Being the only finger left does not promote it; only its fresh press in frame 7 is
    // delivered.
    for (int f = 0; f < 8; ++f) {
        r.host.RunFrame();
        got.push_back(Describe(r.input));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"0:B", "0:S", "0:M", "0:E", "-", "-", "-", "1:B"}));

    // With multi-touch on, every finger is delivered.
    Rig m;
    // This rig never touches the switch, so it also checks that multi-touch is on by default.
    m.script.Down(0, 0, {100, 100}).Down(0, 1, {500, 500});
    m.host.RunFrame();
    EXPECT_EQ(Describe(m.input), "0:B 1:B");
}

TEST(Touch, SwitchingMultiTouchOffCancelsTheExtraFingers) {
    HeadlessHost host;
    Input& input = host.GetInput();
    input.Post(InputEvent::FingerDown(0, {10, 10}));
    input.Post(InputEvent::FingerDown(1, {90, 90}));
    host.RunFrame();
    // Switched between frames with both fingers down. The cancel shows in the next frame without
    // any event being posted, and the finger that went down first carries on.
    input.SetMultiTouchEnabled(false);
    host.RunFrame();
    EXPECT_EQ(Describe(input), "0:S 1:C");
    // Finger 1 never lifted, but after the cancel its moves must not bring it back.
    input.Post(InputEvent::FingerMove(1, {95, 90}));
    host.RunFrame();
    EXPECT_EQ(Describe(input), "0:S");
}

TEST(Touch, BadFingerEventsAndOutOfRangeReadsAreHarmless) {
    HeadlessHost host;
    Input& input = host.GetInput();
    input.Post(InputEvent::FingerDown(-4, {10, 10}));
    // Checked before any frame runs: a negative finger id is turned away on posting, not later
    // when events are applied.
    EXPECT_EQ(input.GetPendingCount(), 0u);
    host.RunFrame();
    EXPECT_EQ(input.GetTouchCount(), 0);
    // With no touches even index 0 is out of range, and the read gives a touch whose finger id is
    // -1, which no real finger can have.
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);
    EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
}

TEST(Touch, MouseCanActAsAFinger) {
    Rig r;
    r.input.SetMouseActsAsTouch(true);
    r.script.MouseMove(0, {50, 50});  // hovering is no touch
    r.script.MouseDown(1, 0, {50, 50});
    r.script.MouseMove(2, {80, 50});
    r.script.MouseUp(3, 0, {80, 50});
    std::vector<std::string> got;
    for (int f = 0; f < 5; ++f) {
        r.host.RunFrame();
        got.push_back(Describe(r.input));
        // Checked inside the loop because the next frame replaces the touch. The move from x = 50
        // to 80 gives 30.
        if (f == 2) {
            EXPECT_EQ(r.input.GetTouch(0).deltaPosition, (Vector2{30, 0}));
        }
    }
    // Built from the constant, so the expected words hold whatever id the mouse finger has.
    const std::string id = std::to_string(Input::kMouseFingerId);
    EXPECT_EQ(got, (std::vector<std::string>{"-", id + ":B", id + ":M", id + ":E", "-"}));

    // Turning it off with the button held takes the finger away.
    r.script.MouseDown(6, 0, {10, 10});
    // Five frames have already run, so these are script frames 5, 6 and 7: idle, press, then held
    // still, which reads as stationary.
    r.host.RunFrames(3);
    EXPECT_EQ(Describe(r.input), id + ":S");
    // No release is scripted, so the touch must end as canceled, not as an ordinary lift.
    r.input.SetMouseActsAsTouch(false);
    r.host.RunFrame();
    EXPECT_EQ(Describe(r.input), id + ":C");
}

TEST(FingerIdMap, NewFingersTakeTheLowestFreeId) {
    FingerIdMap ids;
    // The keys passed in can be large or negative; the ids handed out are small and count up from
    // 0.
    EXPECT_EQ(ids.Acquire(9001), 0);
    EXPECT_EQ(ids.Acquire(-77), 1);
    EXPECT_EQ(ids.Acquire(9001), 0);  // already down
    EXPECT_EQ(ids.Release(9001), 0);
    // A second release of the same key finds nothing to free and returns -1.
    EXPECT_EQ(ids.Release(9001), -1);
    EXPECT_EQ(ids.Acquire(123456789012345), 0);  // 0 is free again
    // Ids 0 and 1 are both held at this point, so the lowest free one is 2.
    EXPECT_EQ(ids.Acquire(5), 2);
    EXPECT_EQ(ids.Find(-77), 1);
    EXPECT_EQ(ids.Find(4), -1);
}
