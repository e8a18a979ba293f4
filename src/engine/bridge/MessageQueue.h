// The device bridge's answer queue: a message names a scene object, one of its methods
// and carries one string. Messages may be posted from any thread; they are delivered on
// the main thread at the start of the next frame, in the order posted.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/MainLoop.h"

namespace engine {

class Scene;

struct BridgeMessage {
    std::string objectName;
    std::string method;
    std::string argument;
};

class MessageQueue : public IFrameHook {
public:
    explicit MessageQueue(Scene& scene) : m_Scene(scene) {}

    void Post(std::string objectName, std::string method, std::string argument);
    // Delivers what was posted before this call; messages posted by the handlers wait
    // for the next frame. Returns the number delivered.
    int Deliver();
    size_t GetPendingCount() const;

    void OnFrame(FramePhase phase, float dt) override;

private:
    Scene& m_Scene;
    mutable std::mutex m_Mutex;
    std::vector<BridgeMessage> m_Pending;
    std::vector<BridgeMessage> m_Delivering;  // reused between frames
};

}  // namespace engine
