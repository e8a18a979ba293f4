// Runs one frame of the scene. The order, written once here:
//
//   1. frame-start hooks   (the device bridge delivers queued messages; input is read)
//   2. pending Starts      (components enabled since the last frame)
//   3. physics steps       (as many FixedUpdate passes as the accumulator holds, each
//                           0.02 s unless changed; frame time clamped first)
//   4. pending Starts      (components woken during the physics steps)
//   5. Update              (every active, enabled, started component)
//   6. timed routines      (each advances once)
//   7. LateUpdate
//   8. after-update hooks  (tweens)
//   9. destruction         (objects destroyed during the frame go, children first)
//  10. render hooks        (the renderer, when there is one)
//  11. the clock advances  (time since start, frame count)
#pragma once

#include <vector>

#include "engine/core/FixedStepper.h"

namespace engine {

class Scene;

enum class FramePhase { FrameStart, AfterUpdate, Render };

// Something the main loop calls once per frame in one of its phases.
class IFrameHook {
public:
    virtual ~IFrameHook() = default;
    virtual void OnFrame(FramePhase phase, float dt) = 0;
};

class MainLoop {
public:
    explicit MainLoop(Scene& scene);

    void AddHook(FramePhase phase, IFrameHook* hook);
    void RemoveHook(IFrameHook* hook);

    // Runs one frame of dt seconds (clamped to the clock's maximum frame time).
    void RunFrame(float dt);

    int GetLastPhysicsSteps() const { return m_LastSteps; }

private:
    void RunHooks(FramePhase phase, float dt);

    Scene& m_Scene;
    FixedStepper m_Stepper;
    struct Hook {
        FramePhase phase;
        IFrameHook* hook;
    };
    std::vector<Hook> m_Hooks;
    int m_LastSteps = 0;
};

}  // namespace engine
