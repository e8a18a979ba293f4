// Timer tasks counted in physics steps: due steps, repeats, pause and resume, lookups by
// callback, changes made from inside a callback, and no heap traffic in steady state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "foundation/Action.h"
#include "foundation/GameScene.h"
#include "foundation/TimeMgr.h"
#include "foundation/TimeTask.h"
#include "foundation/Tools.h"
#include "support/AllocationCounter.h"

namespace CarGame {
namespace {

// Physics steps run so far, counting the one in progress: 0 before the first step.
long StepNow(const engine::Scene& scene) {
    const engine::Time& time = scene.GetTime();
    // This counts frames, so it equals physics steps only while each frame runs exactly one.
    // During the first step no frame has finished yet: 0 + 1 gives step 1.
    return static_cast<long>(time.GetFrameCount()) + (time.InFixedStep() ? 1 : 0);
}

// Records the step of each call.
struct Recorder {
    const engine::Scene* scene = nullptr;
    std::vector<long> calls;
    void OnTimer() { calls.push_back(StepNow(*scene)); }
    // Each call builds a new action, yet lookups find the task because actions with the same owner
    // and method compare equal. The recorder must outlive any task that can still call it.
    Action<> Cb() { return Action<>::Bind(this, &Recorder::OnTimer); }
};

// Counts calls without touching the heap.
struct Counter {
    int count = 0;
    void OnTimer() { ++count; }
    Action<> Cb() { return Action<>::Bind(this, &Counter::OnTimer); }
};

class TimeMgrTest : public ::testing::Test {
protected:
    // The scene is installed before the manager is fetched. If the manager is null, the fatal
    // assertion keeps the test body from running, so tests use mgr without checking it.
    void SetUp() override {
        GameScene::Install(&host.GetScene());
        mgr = TimeMgr::Instance();
        ASSERT_NE(mgr, nullptr);
    }
    // TearDown runs before the fixture's members are destroyed, so the installed scene pointer is
    // cleared while the host that owns the scene still exists.
    void TearDown() override { GameScene::Install(nullptr); }

    // Take Cb() from the variable that receives the result, not from a recorder that is copied
    // later: the action calls the object it was bound to.
    Recorder MakeRecorder() { return Recorder{&host.GetScene(), {}}; }
    long Now() { return StepNow(host.GetScene()); }

    // 50 frames a second: each frame is exactly one physics step of 0.02 s.
    engine::HeadlessHost host{engine::HeadlessConfig{.framesPerSecond = 50}};
    TimeMgr* mgr = nullptr;
};

TEST_F(TimeMgrTest, OneStepPerFrameAtFiftyFramesASecond) {
    // The step numbers expected in the other tests rest on this length: 0.1 s is 5 steps and 1 s
    // is 50. If it differs, the test stops here.
    ASSERT_FLOAT_EQ(host.GetScene().GetTime().GetFixedDeltaTime(), 0.02f);
    Recorder r = MakeRecorder();
    mgr->AddTask(0.02f, true, r.Cb(), false);
    host.RunFrames(3);
    EXPECT_EQ(r.calls, (std::vector<long>{1, 2, 3}));
}

TEST_F(TimeMgrTest, NonRepeatingTaskRunsOnItsStepThenIsDropped) {
    Recorder r = MakeRecorder();
    mgr->AddTask(0.1f, false, r.Cb(), false);
    // 0.1 s at 0.02 s a step is due on step 5, so after four frames the task must still be waiting
    // in the list.
    host.RunFrames(4);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(mgr->ContainsTask(r.Cb()));
    host.RunFrames(1);
    EXPECT_EQ(r.calls, (std::vector<long>{5}));
    EXPECT_FALSE(mgr->ContainsTask(r.Cb()));
    // Twenty more frames would fit four further periods, so a task that wrongly repeated would
    // show up here.
    host.RunFrames(20);
    EXPECT_EQ(r.calls.size(), 1u);
    EXPECT_TRUE(mgr->GetTaskList().empty());
}

TEST_F(TimeMgrTest, RepeatingTaskRestartsFromItsWholePeriod) {
    struct Case {
        float period;
        std::vector<long> dueSteps;  // counted from when the task was added
    };
    const Case cases[] = {
        {1.0f, {50, 100, 150}},
        // 0.03 s comes due after two steps with 0.01 s overshoot; it is not carried over,
        // so the task never runs on consecutive steps.
        {0.03f, {2, 4, 6}},
        {0.02f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period));
        // The previous case's task is bound to a recorder that went out of scope with its loop
        // pass, so it must be gone before any more frames run.
        mgr->ClearAllTask();
        Recorder r = MakeRecorder();
        // The host's clock runs on between cases, so due steps are compared relative to this one.
        // The second case starts at step 150 and its calls land on 152, 154 and 156.
        const long start = Now();
        mgr->AddTask(c.period, true, r.Cb(), false);
        // Running exactly up to the last due step means the period has just restarted when the
        // remaining time is compared with the whole period below.
        host.RunFrames(static_cast<int>(c.dueSteps.back()));
        std::vector<long> relative;
        for (long s : r.calls) relative.push_back(s - start);
        EXPECT_EQ(relative, c.dueSteps);
        EXPECT_TRUE(mgr->ContainsTask(r.Cb()));
        EXPECT_FLOAT_EQ(mgr->GetTaskList().front().timeDelay(), c.period);
    }
}

TEST_F(TimeMgrTest, ExecuteNowCallsAtOnceAndAgainWhenDue) {
    Recorder viaArgs = MakeRecorder();
    Recorder viaTask = MakeRecorder();
    mgr->AddTask(0.1f, false, viaArgs.Cb(), true);
    mgr->AddTask(TimeTask(0.1f, viaTask.Cb(), true));
    // No frame has run yet, so the immediate call is recorded as step 0. It comes on top of the
    // scheduled one, which still falls on step 5, and the task is dropped only after that.
    EXPECT_EQ(viaArgs.calls, (std::vector<long>{0}));
    EXPECT_EQ(viaTask.calls, (std::vector<long>{0}));
    host.RunFrames(6);
    EXPECT_EQ(viaArgs.calls, (std::vector<long>{0, 5}));
    EXPECT_EQ(viaTask.calls, (std::vector<long>{0, 5}));
}

TEST_F(TimeMgrTest, ConstructorsSetDelayPeriodAndFlags) {
    Counter c;
    TimeTask repeating(0.5f, true, c.Cb(), true);
    // timeDelay is the time left and timeDelayOnly the whole period; both start at the given
    // delay.
    EXPECT_FLOAT_EQ(repeating.timeDelay(), 0.5f);
    EXPECT_FLOAT_EQ(repeating.timeDelayOnly(), 0.5f);
    EXPECT_TRUE(repeating.repeat());
    EXPECT_TRUE(repeating.executeNow());
    EXPECT_FALSE(repeating.pause());
    EXPECT_TRUE(repeating.timeTaskCallBack() == c.Cb());

    // The short constructor has no repeat argument: its bool is executeNow. Passing true here
    // would mean a call at once, not a repeating task.
    TimeTask once(0.25f, c.Cb(), false);
    EXPECT_FLOAT_EQ(once.timeDelay(), 0.25f);
    EXPECT_FLOAT_EQ(once.timeDelayOnly(), 0.25f);
    EXPECT_FALSE(once.repeat());
    EXPECT_FALSE(once.executeNow());
    EXPECT_FALSE(once.pause());
    // Ids tell tasks apart even when they share a callback, as these two do.
    EXPECT_NE(once.GetId(), repeating.GetId());
}

TEST_F(TimeMgrTest, LookupsTakeTheFirstTaskWithTheCallback) {
    Recorder r = MakeRecorder();
    mgr->AddTask(0.1f, false, r.Cb(), false);
    mgr->AddTask(0.2f, false, r.Cb(), false);
    ASSERT_EQ(mgr->GetTaskList().size(), 2u);

    // Two tasks now share one callback, and the removal takes only the 0.1 s one, added first.
    // What stays is the 0.2 s task, due on step 10.
    EXPECT_TRUE(mgr->RemoveTask(r.Cb()));
    EXPECT_TRUE(mgr->ContainsTask(r.Cb()));
    ASSERT_EQ(mgr->GetTaskList().size(), 1u);
    EXPECT_FLOAT_EQ(mgr->GetTaskList().front().timeDelayOnly(), 0.2f);

    host.RunFrames(12);
    EXPECT_EQ(r.calls, (std::vector<long>{10}));
    // The task left the list when it ran, so there is nothing to remove and the result is false.
    EXPECT_FALSE(mgr->RemoveTask(r.Cb()));
}

TEST_F(TimeMgrTest, PausedTaskKeepsItsRemainingTime) {
    Recorder r = MakeRecorder();
    mgr->AddTask(0.1f, false, r.Cb(), false);
    // Two of the five steps are used up before the pause, leaving 0.06 s. The 100 paused steps
    // don't count, so three more after resuming give 2 + 100 + 3 = 105.
    host.RunFrames(2);
    EXPECT_TRUE(mgr->PauseTask(r.Cb()));
    host.RunFrames(100);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(mgr->ResumeTask(r.Cb()));
    host.RunFrames(3);
    EXPECT_EQ(r.calls, (std::vector<long>{105}));
}

TEST_F(TimeMgrTest, ResumeWithATimeRunsThatTimeLater) {
    Recorder r = MakeRecorder();
    mgr->AddTask(0.1f, false, r.Cb(), false);
    host.RunFrames(1);
    ASSERT_TRUE(mgr->PauseTask(r.Cb()));
    host.RunFrames(10);
    // The given time replaces the 0.08 s that were left. 2.5 s is 125 steps, so with the resume at
    // step 11 the call comes on step 136, and 124 frames are still one too few.
    EXPECT_TRUE(mgr->ResumeTask(r.Cb(), 2.5f));
    const long resumedAt = Now();
    host.RunFrames(124);
    EXPECT_TRUE(r.calls.empty());
    host.RunFrames(1);
    EXPECT_EQ(r.calls, (std::vector<long>{resumedAt + 125}));
}

TEST_F(TimeMgrTest, UnknownOrMissingCallbackFailsWithTheRightMessage) {
    Counter known;
    Counter unknown;
    // The whole printed text is compared, colour formatting and line end included, so changing a
    // message's wording in the manager means changing it here too.
    const std::string pauseError =
        Tools::FormatDebug(GlobalEnum::DebugColor::Red, "没有找到该任务，暂停失败") + "\n";
    const std::string resumeError =
        Tools::FormatDebug(GlobalEnum::DebugColor::Red, "没有找到该任务，继续失败") + "\n";

    // Every row must return false and leave the known task alone. A message is printed only when
    // pause or resume gets a real callback that a non-empty list doesn't hold; an empty list, an
    // empty callback, and remove or contains stay silent.
    struct Case {
        const char* name;
        bool scheduleKnown;  // whether the list holds a task at all
        Action<> callback;
        bool (*op)(TimeMgr&, const Action<>&);
        std::string expectedOutput;
    };
    // The unary plus turns each captureless lambda into a plain function pointer, the type of
    // Case::op. The lambdas also give the two forms of ResumeTask one common signature.
    auto pause = +[](TimeMgr& m, const Action<>& a) { return m.PauseTask(a); };
    auto resume = +[](TimeMgr& m, const Action<>& a) { return m.ResumeTask(a); };
    auto resumeAt = +[](TimeMgr& m, const Action<>& a) { return m.ResumeTask(a, 1.0f); };
    auto remove = +[](TimeMgr& m, const Action<>& a) { return m.RemoveTask(a); };
    auto contains = +[](TimeMgr& m, const Action<>& a) { return m.ContainsTask(a); };
    const Case cases[] = {
        {"pause unknown", true, unknown.Cb(), pause, pauseError},
        {"resume unknown", true, unknown.Cb(), resume, resumeError},
        {"resume unknown with time", true, unknown.Cb(), resumeAt, resumeError},
        {"remove unknown", true, unknown.Cb(), remove, ""},
        {"contains unknown", true, unknown.Cb(), contains, ""},
        {"pause on empty list", false, unknown.Cb(), pause, ""},
        {"resume on empty list", false, unknown.Cb(), resume, ""},
        {"resume with time on empty list", false, unknown.Cb(), resumeAt, ""},
        {"pause empty callback", true, Action<>(), pause, ""},
        {"resume empty callback", true, Action<>(), resume, ""},
        {"resume with time empty callback", true, Action<>(), resumeAt, ""},
        {"remove empty callback", true, Action<>(), remove, ""},
        {"contains empty callback", true, Action<>(), contains, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr->ClearAllTask();
        if (c.scheduleKnown) mgr->AddTask(0.1f, false, known.Cb(), false);
        // Capturing starts after the setup and ends before the expectations, so only what the
        // operation itself prints is compared.
        testing::internal::CaptureStdout();
        const bool result = c.op(*mgr, c.callback);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(result);
        EXPECT_EQ(output, c.expectedOutput);
        // No frame has run, so the known task must still have its full 0.1 s and must not be
        // paused; a failed lookup may not fall back on some other task.
        if (c.scheduleKnown) {
            ASSERT_EQ(mgr->GetTaskList().size(), 1u);
            EXPECT_FALSE(mgr->GetTaskList().front().pause());
            EXPECT_FLOAT_EQ(mgr->GetTaskList().front().timeDelay(), 0.1f);
        }
    }
}

TEST_F(TimeMgrTest, SameTaskObjectIsScheduledOnce) {
    Counter c;
    TimeTask task(0.1f, c.Cb(), false);
    mgr->AddTask(task);
    mgr->AddTask(task);
    // A copy keeps the id of its original, so the manager takes it for the task it already holds
    // and ignores it.
    TimeTask copy = task;
    mgr->AddTask(copy);
    EXPECT_EQ(mgr->GetTaskList().size(), 1u);

    // Another task with the same callback is a different task.
    mgr->AddTask(TimeTask(0.1f, c.Cb(), false));
    EXPECT_EQ(mgr->GetTaskList().size(), 2u);

    // The scheduled task is the manager's own copy.
    task.timeDelay(50.0f);
    // Both scheduled tasks come due on step 5, one call each. Had the manager shared the caller's
    // object, the 50 s set above would have held one of them back.
    host.RunFrames(5);
    EXPECT_EQ(c.count, 2);
    EXPECT_TRUE(mgr->GetTaskList().empty());

    // Once dropped it may be scheduled again.
    mgr->AddTask(task);
    // The caller's object still carries the 50 s set earlier, and that is the remaining time the
    // new entry starts with.
    EXPECT_EQ(mgr->GetTaskList().size(), 1u);
    EXPECT_FLOAT_EQ(mgr->GetTaskList().front().timeDelay(), 50.0f);
}

TEST_F(TimeMgrTest, ClearAllTaskDropsEverything) {
    Counter a;
    Counter b;
    mgr->AddTask(0.02f, true, a.Cb(), false);
    mgr->AddTask(0.04f, false, b.Cb(), false);
    mgr->ClearAllTask();
    // Five steps are more than either task needs, at one and two steps, so a task left behind
    // would be counted.
    host.RunFrames(5);
    EXPECT_EQ(a.count + b.count, 0);
    EXPECT_FALSE(mgr->ContainsTask(a.Cb()));
}

// Callbacks that change the schedule while the step walks it.
struct Scheduler {
    // Both pointers are borrowed. Only AddChildren uses the child and the count, so the other
    // callbacks can do with the defaults.
    explicit Scheduler(TimeMgr* m, Counter* c = nullptr, int n = 1) : mgr(m), child(c), addCount(n) {}

    TimeMgr* mgr;
    Counter* child;
    int addCount;
    Action<> victim;
    int calls = 0;

    void AddChildren() {
        ++calls;
        // Each child lasts a single step, so it runs on its very first visit; that makes the step
        // of the visit visible to the tests.
        for (int i = 0; i < addCount; ++i) mgr->AddTask(0.02f, false, child->Cb(), false);
    }
    void RemoveVictimOnce() {
        // Every call is counted, but only the first removes, so the schedule changes in one known
        // step and is then left alone.
        if (calls++ == 0) mgr->RemoveTask(victim);
    }
    void ClearAll() {
        ++calls;
        mgr->ClearAllTask();
    }
    void Throw() {
        ++calls;
        throw std::runtime_error("callback failure");
    }
};

TEST_F(TimeMgrTest, TaskAddedByACallbackIsVisitedInTheSameStep) {
    Counter child;
    Scheduler adder{mgr, &child};
    mgr->AddTask(0.1f, false, Action<>::Bind(&adder, &Scheduler::AddChildren), false);
    host.RunFrames(4);
    EXPECT_EQ(child.count, 0);
    // On step 5 the adder appends the child behind the walk's position. The walk gets to it before
    // the step ends and takes the full 0.02 s off it, so the child runs now and not on step 6.
    host.RunFrames(1);
    EXPECT_EQ(adder.calls, 1);
    EXPECT_EQ(child.count, 1);
    EXPECT_TRUE(mgr->GetTaskList().empty());
}

TEST_F(TimeMgrTest, ListGrowingPastItsReserveDuringTheWalkIsSafe) {
    Counter child;
    // Twice the reserve makes the list outgrow it while a callback is running, so the walk can't
    // rely on references or iterators obtained before the call.
    const int many = static_cast<int>(TimeMgr::kReservedTasks) * 2;
    Scheduler adder{mgr, &child, many};
    mgr->AddTask(0.02f, false, Action<>::Bind(&adder, &Scheduler::AddChildren), false);
    host.RunFrames(1);
    EXPECT_EQ(child.count, many);
    EXPECT_TRUE(mgr->GetTaskList().empty());
    // Further frames show that the adder and its children were really dropped and none of them
    // runs twice.
    host.RunFrames(3);
    EXPECT_EQ(adder.calls, 1);
    EXPECT_EQ(child.count, many);
}

TEST_F(TimeMgrTest, RemovingAnEarlierTaskDuringTheWalkDelaysTheNextOne) {
    Recorder first = MakeRecorder();
    Recorder third = MakeRecorder();
    Scheduler remover{mgr};
    remover.victim = first.Cb();
    mgr->AddTask(0.02f, true, first.Cb(), false);
    mgr->AddTask(0.02f, true, Action<>::Bind(&remover, &Scheduler::RemoveVictimOnce), false);
    mgr->AddTask(0.02f, true, third.Cb(), false);
    // In step 1 the remover, at index 1, takes out index 0. The third task slides from index 2 to
    // 1, the walk goes on at 2 and finds the end. It lost no time, so it comes due on step 2.
    host.RunFrames(3);
    EXPECT_EQ(first.calls, (std::vector<long>{1}));
    // The list shifted under the walk: the third task waited for the next step.
    EXPECT_EQ(third.calls, (std::vector<long>{2, 3}));
    // The remover's own entry moved too, yet it runs in all three steps, so its restart must reach
    // the right task after the shift.
    EXPECT_EQ(remover.calls, 3);
}

TEST_F(TimeMgrTest, ClearingFromACallbackEndsTheStep) {
    Counter later;
    Scheduler clearer{mgr};
    mgr->AddTask(0.02f, true, Action<>::Bind(&clearer, &Scheduler::ClearAll), false);
    mgr->AddTask(0.02f, true, later.Cb(), false);
    host.RunFrames(3);
    // The clearing task repeats but has removed itself as well, so it runs once; the task behind
    // it is never reached.
    EXPECT_EQ(clearer.calls, 1);
    EXPECT_EQ(later.count, 0);
    EXPECT_TRUE(mgr->GetTaskList().empty());
}

TEST_F(TimeMgrTest, ThrowingCallbackDoesNotStopTheStep) {
    Scheduler thrower{mgr};
    Counter after;
    const Action<> throwing = Action<>::Bind(&thrower, &Scheduler::Throw);
    mgr->AddTask(0.02f, false, throwing, false);
    mgr->AddTask(0.02f, true, after.Cb(), false);
    // The exception must not leave RunFrames. The second task runs in both steps, including the
    // one with the throw, and the throwing task is dropped as if it had returned normally.
    host.RunFrames(2);
    EXPECT_EQ(thrower.calls, 1);
    EXPECT_EQ(after.count, 2);
    EXPECT_FALSE(mgr->ContainsTask(throwing));
}

TEST_F(TimeMgrTest, SchedulingDuringARunAllocatesNothing) {
    // The counter itself must see an allocation, or a zero below would prove nothing.
    testing_support::AllocationCounter::Start();
    ::operator delete(::operator new(16));
    ASSERT_EQ(testing_support::AllocationCounter::Stop(), 1u);

    // Counters are used here because a Recorder's growing vector would itself allocate and spoil
    // the count.
    Counter once;
    Counter repeating;
    Counter child;
    Scheduler adder{mgr, &child};
    const Action<> adderCb = Action<>::Bind(&adder, &Scheduler::AddChildren);
    mgr->AddTask(0.02f, true, adderCb, false);
    // One cycle goes through adding, the immediate call, pausing, resuming and removing. Resuming
    // with 0.02 s makes the repeating task due in the very next frame instead of after 1 s.
    auto cycle = [&] {
        mgr->AddTask(0.04f, false, once.Cb(), false);
        mgr->AddTask(TimeTask(1.0f, true, repeating.Cb(), true));
        mgr->PauseTask(repeating.Cb());
        mgr->ResumeTask(repeating.Cb(), 0.02f);
        host.RunFrames(1);
        // Without this removal the repeating tasks would pile up past the reserve, and the next
        // cycle's pause and resume would find the old one first.
        mgr->RemoveTask(repeating.Cb());
    };
    host.RunFrames(1);  // starts the manager; the schedule stays within its reserve

    testing_support::AllocationCounter::Start();
    for (int i = 0; i < 1000; ++i) cycle();
    const size_t allocations = testing_support::AllocationCounter::Stop();

    EXPECT_EQ(allocations, 0u);
    // The adder ran once in the warm-up frame and once in each of the 1000 cycles, adding one
    // child every time.
    EXPECT_EQ(adder.calls, 1001);
    EXPECT_EQ(child.count, 1001);
    EXPECT_EQ(repeating.count, 2000);  // at once, then due after the resume
    EXPECT_EQ(once.count, 999);        // each comes due two steps after it was added
}

}  // namespace
}  // namespace CarGame
