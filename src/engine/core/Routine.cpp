/*
 * Steps a routine by checking its current wait and resuming it when that wait is over, following a
 * chain of awaited children down to the innermost.
 */
#include "engine/core/Routine.h"

namespace engine {

bool Routine::StepHandle(Handle h, float dt) {
    if (!h || h.done()) return true;
    Wait& w = h.promise().wait;
    bool resume = false;
    switch (w.kind) {
        case Wait::Kind::NextFrame:
            resume = true;
            break;
        case Wait::Kind::Seconds:
            w.seconds -= dt;
            resume = w.seconds <= 0.0f;
            break;
        case Wait::Kind::Until:
            resume = !w.until || w.until();
            break;
        case Wait::Kind::Child:
            resume = StepHandle(w.child, dt);
            break;
    }
    if (resume) {
        // Cleared before the resume, because the coroutine writes its next wait while it runs.
        w = {};
        h.resume();
    }
    return h.done();
}

bool Routine::Step(float dt) { return StepHandle(m_Handle, dt); }

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The child starts at once and runs to its first wait, as a started routine does.
    m_Handle.resume();
    // False lets the parent carry on without suspending when the child never had to wait.
    if (m_Handle.done()) return false;
    auto& w = parent.promise().wait;
    w = {};
    w.kind = Wait::Kind::Child;
    w.child = m_Handle;
    return true;
}

}  // namespace engine
