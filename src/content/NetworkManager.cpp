#include "content/NetworkManager.h"

#include "foundation/EventManager.h"

namespace CarGame {

void NetworkManager::SetLoadNum(int value) {
    m_LoadNum = value;
    const float progress = static_cast<float>(m_LoadNum) / static_cast<float>(m_MaxLoadNum);
    EventManager::OnLoadProgressNotify.BroadCastEvent(progress);
    if (progress >= 0.999f) EventManager::OnLoadingFinishNotify.BroadCastEvent();
}

void NetworkManager::OnRunNetWorkList() { StartCoroutine(RunList()); }

void NetworkManager::OnStopLoading() {
    StopAllCoroutines();
    m_Running = false;
    ++m_RunId;  // completions of the abandoned list no longer count
}

engine::Routine NetworkManager::RunList() {
    const unsigned runId = ++m_RunId;
    m_Running = true;
    m_MaxLoadNum = static_cast<int>(m_NetWorkList.size());
    SetLoadNum(0);
    for (int i = 0; i < m_MaxLoadNum; ++i) {
        // A copy: a step may rebuild the list (a new song load) while it runs.
        Step step = m_NetWorkList[static_cast<size_t>(i)];
        // Only the running list's steps count: a late answer to an abandoned list must
        // not advance the next one.
        step([this, runId] {
            if (runId == m_RunId) SetLoadNum(m_LoadNum + 1);
        });
        // A step that completed inside its own call costs no frame.
        while (m_LoadNum == i) co_await engine::WaitForNextFrame{};
    }
    m_Running = false;
}

}  // namespace CarGame
