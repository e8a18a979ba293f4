// One scheduled callback of TimeMgr: seconds left, its period, and whether it repeats.
#pragma once

#include <cstdint>

#include "foundation/Action.h"

namespace CarGame {

// A small value. Each constructed task gets its own id and every copy keeps it, so a
// task and its copies are "the same task object": TimeMgr::AddTask(task) ignores a task
// whose id is already scheduled. The manager schedules its own copy; changing the
// caller's copy afterwards does not change the scheduled one (use the manager's
// operations, which find the task by its callback).
class TimeTask {
public:
    TimeTask(float timeDelay, bool repeat, const Action<>& timeTaskCallBack, bool executeNow)
        : _timeDelay(timeDelay),
          _timeDelayOnly(timeDelay),
          _repeat(repeat),
          _timeTaskCallBack(timeTaskCallBack),
          _pause(false),
          _executeNow(executeNow),
          _id(++s_LastId) {}

    TimeTask(float timeDelay, const Action<>& timeTaskCallBack, bool executeNow)
        : TimeTask(timeDelay, false, timeTaskCallBack, executeNow) {}

    // Seconds left until the next call.
    float timeDelay() const { return _timeDelay; }
    void timeDelay(float value) { _timeDelay = value; }
    // The period a repeating task restarts from.
    float timeDelayOnly() const { return _timeDelayOnly; }
    bool repeat() const { return _repeat; }
    void repeat(bool value) { _repeat = value; }
    // What is called; also how the manager's lookups find the task.
    const Action<>& timeTaskCallBack() const { return _timeTaskCallBack; }
    bool pause() const { return _pause; }
    void pause(bool value) { _pause = value; }
    bool executeNow() const { return _executeNow; }
    void executeNow(bool value) { _executeNow = value; }

    // Shared by a task and its copies; never 0.
    uint64_t GetId() const { return _id; }

private:
    float _timeDelay;
    float _timeDelayOnly;
    bool _repeat;
    Action<> _timeTaskCallBack;
    bool _pause;
    bool _executeNow;
    uint64_t _id;

    // Main thread only, like every timer operation.
    static inline uint64_t s_LastId = 0;
};

}  // namespace CarGame
