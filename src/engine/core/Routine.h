// Timed routines: C++20 coroutines that the scene advances once per frame, after the
// per-frame calls. A routine belongs to a component and stops when that component's
// object is deactivated or destroyed, or when StopCoroutine names it.
//
//   engine::Routine MyPanel::FadeIn() {
//       co_await engine::WaitForSeconds(0.5f);
//       co_await engine::WaitUntil([this] { return m_Ready; });
//       co_await OtherRoutine();          // runs to completion first
//   }
//
// Write routines as member functions (or free functions taking their state by value):
// a lambda's captures die with the lambda object, the coroutine frame outlives it.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for before its next resumption.
    struct Wait {
        enum class Kind { NextFrame, Seconds, Until, Child } kind = Kind::NextFrame;
        float seconds = 0.0f;
        std::function<bool()> until;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    bool Done() const { return !m_Handle || m_Handle.done(); }

    // Advances by one frame of dt seconds: resumes when the wait is over. Returns Done().
    bool Step(float dt);

    // Awaiting a routine inside another runs the child to completion first.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    static bool StepHandle(Handle h, float dt);
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

// Awaitables.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {}; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w = {};
        w.kind = Routine::Wait::Kind::Seconds;
        w.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& w = h.promise().wait;
        w = {};
        w.kind = Routine::Wait::Kind::Until;
        w.until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
