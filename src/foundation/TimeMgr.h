// Delayed and repeating callbacks counted down once per physics step, which callers
// pause, resume and cancel by naming the callback.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Action.h"
#include "foundation/Singleton.h"
#include "foundation/TimeTask.h"

namespace CarGame {

class TimeMgr : public Singleton<TimeMgr> {
public:
    // Room reserved up front so that scheduling during a run never touches the heap.
    static constexpr size_t kReservedTasks = 256;
    // Slack for float rounding: a delay that is a whole number of steps comes due on
    // exactly that step instead of one step later.
    static constexpr float kDueTolerance = 1e-5f;

    TimeMgr();

    // Schedules a new task; with executeNow its callback is also called at once.
    void AddTask(float timeDelay, bool repeat, const Action<>& callback, bool executeNow);
    // Schedules a copy of task, unless the same task (it or a copy of it) is already
    // scheduled; with its executeNow set the callback is also called at once.
    void AddTask(const TimeTask& task);

    // Each lookup takes the first scheduled task whose callback is the same, and is false
    // at once for an empty callback or an empty list.
    bool ContainsTask(const Action<>& callback) const;
    bool RemoveTask(const Action<>& callback);
    bool PauseTask(const Action<>& callback);
    bool ResumeTask(const Action<>& callback);
    // Resumes with time seconds left.
    bool ResumeTask(const Action<>& callback, float time);
    void ClearAllTask();

    // The scheduled tasks, in order of adding.
    const std::vector<TimeTask>& GetTaskList() const { return taskList; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Tick(float step);
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Index of the first task with this callback, or kNone.
    size_t IndexOf(const Action<>& callback) const;
    TimeTask* FindTaskById(uint64_t id, size_t hint);

    std::vector<TimeTask> taskList;
    // Ids of the tasks to drop once the current step's walk is over.
    std::vector<uint64_t> willRemove;
};

}  // namespace CarGame
