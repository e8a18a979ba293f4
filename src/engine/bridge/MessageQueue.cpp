/*
 * Passes messages between threads through two vectors: Post appends to m_Pending under the mutex,
 * and Deliver swaps that batch into m_Delivering and sends it to scene objects.
 */
#include "engine/bridge/MessageQueue.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void MessageQueue::Post(std::string objectName, std::string method, std::string argument) {
    std::lock_guard lock(m_Mutex);
    m_Pending.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

size_t MessageQueue::GetPendingCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Pending.size();
}

int MessageQueue::Deliver() {
    {
        std::lock_guard lock(m_Mutex);
        // Only the swap needs the lock. Handlers run after it is freed, so they can call Post
        // without deadlock.
        m_Delivering.swap(m_Pending);
    }
    int delivered = 0;
    for (BridgeMessage& m : m_Delivering) {
        GameObject* target = m_Scene.Find(m.objectName);
        if (target == nullptr) {
            Log(LogLevel::Warning, "bridge: no active object '" + m.objectName + "' for " + m.method);
            continue;
        }
        if (!target->SendMessage(m.method, m.argument)) {
            Log(LogLevel::Warning, "bridge: '" + m.objectName + "' has no method " + m.method);
            continue;
        }
        ++delivered;
    }
    // Clearing keeps the capacity and leaves an empty vector for the next swap to hand to Post.
    m_Delivering.clear();
    return delivered;
}

void MessageQueue::OnFrame(FramePhase phase, float) {
    if (phase == FramePhase::FrameStart) Deliver();
}

}  // namespace engine
