#include "foundation/TimeMgr.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Scene.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Tools.h"

namespace CarGame {

TimeMgr::TimeMgr() {
    taskList.reserve(kReservedTasks);
    willRemove.reserve(kReservedTasks);
}

void TimeMgr::AddTask(float timeDelay, bool repeat, const Action<>& callback, bool executeNow) {
    AddTask(TimeTask(timeDelay, repeat, callback, executeNow));
}

void TimeMgr::AddTask(const TimeTask& task) {
    const uint64_t id = task.GetId();
    if (std::any_of(taskList.begin(), taskList.end(), [id](const TimeTask& t) { return t.GetId() == id; }))
        return;
    taskList.push_back(task);
    // Through the caller's copy, which no callback can move.
    if (task.executeNow()) Tools::Notify(task.timeTaskCallBack());
}

size_t TimeMgr::IndexOf(const Action<>& callback) const {
    for (size_t i = 0; i < taskList.size(); ++i)
        if (taskList[i].timeTaskCallBack() == callback) return i;
    return kNone;
}

TimeTask* TimeMgr::FindTaskById(uint64_t id, size_t hint) {
    // A callback rarely moves the list, so the task is nearly always still at hint.
    if (hint < taskList.size() && taskList[hint].GetId() == id) return &taskList[hint];
    auto it =
        std::find_if(taskList.begin(), taskList.end(), [id](const TimeTask& t) { return t.GetId() == id; });
    return it == taskList.end() ? nullptr : &*it;
}

bool TimeMgr::ContainsTask(const Action<>& callback) const {
    if (taskList.empty() || !callback) return false;
    return IndexOf(callback) != kNone;
}

bool TimeMgr::RemoveTask(const Action<>& callback) {
    if (taskList.empty() || !callback) return false;
    const size_t index = IndexOf(callback);
    if (index == kNone) return false;
    taskList.erase(taskList.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool TimeMgr::PauseTask(const Action<>& callback) {
    if (taskList.empty() || !callback) return false;
    const size_t index = IndexOf(callback);
    if (index == kNone) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有找到该任务，暂停失败");
        return false;
    }
    taskList[index].pause(true);
    return true;
}

bool TimeMgr::ResumeTask(const Action<>& callback) {
    if (taskList.empty() || !callback) return false;
    const size_t index = IndexOf(callback);
    if (index == kNone) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有找到该任务，继续失败");
        return false;
    }
    taskList[index].pause(false);
    return true;
}

bool TimeMgr::ResumeTask(const Action<>& callback, float time) {
    if (taskList.empty() || !callback) return false;
    const size_t index = IndexOf(callback);
    if (index == kNone) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有找到该任务，继续失败");
        return false;
    }
    taskList[index].timeDelay(time);
    taskList[index].pause(false);
    return true;
}

void TimeMgr::ClearAllTask() {
    taskList.clear();
}

void TimeMgr::FixedUpdate() {
    Tick(GetScene().GetTime().GetFixedDeltaTime());
}

void TimeMgr::Tick(float step) {
    willRemove.clear();
    // By index against the current length: tasks added by a callback are visited in
    // this same step. A callback that removes a task before the current one shifts the
    // list, and the task after the current one then waits for the next step.
    for (size_t i = 0; i < taskList.size(); ++i) {
        TimeTask& task = taskList[i];
        if (task.pause()) continue;
        task.timeDelay(task.timeDelay() - step);
        if (task.timeDelay() > kDueTolerance) continue;

        // Copies: the callback may add, remove or clear tasks and so move the list.
        const uint64_t id = task.GetId();
        const Action<> callback = task.timeTaskCallBack();
        bool repeat = task.repeat();
        Tools::Notify(callback);

        TimeTask* after = FindTaskById(id, i);
        if (after != nullptr) repeat = after->repeat();
        if (repeat) {
            // The overshoot is dropped: the period restarts whole.
            if (after != nullptr) after->timeDelay(after->timeDelayOnly());
        } else {
            willRemove.push_back(id);
        }
    }
    for (uint64_t id : willRemove) {
        auto it = std::find_if(taskList.begin(), taskList.end(),
                               [id](const TimeTask& t) { return t.GetId() == id; });
        if (it != taskList.end()) taskList.erase(it);
    }
}

void TimeMgr::OnDestroy() {
    taskList.clear();
    willRemove.clear();
    Singleton<TimeMgr>::OnDestroy();
}

}  // namespace CarGame
