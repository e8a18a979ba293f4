// Runs a test's calls inside a frame's Update, where game code makes them, so "a later
// frame" means exactly the next RunFrame.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/host/HeadlessHost.h"

namespace CarGame {

class FrameProbe : public engine::Component {
public:
    std::function<void()> next;

protected:
    void Update() override {
        if (!next) return;
        std::function<void()> fn = std::move(next);
        next = nullptr;
        fn();
    }
};

// Runs one frame of the host with fn called during its Update.
inline void InFrame(engine::HeadlessHost& host, std::function<void()> fn) {
    engine::GameObject* probe = host.GetScene().Find("FrameProbe");
    if (probe == nullptr) probe = host.GetScene().CreateGameObject("FrameProbe");
    FrameProbe* p = probe->GetComponent<FrameProbe>();
    if (p == nullptr) p = probe->AddComponent<FrameProbe>();
    p->next = std::move(fn);
    host.RunFrame();
}

}  // namespace CarGame
