/*
 * Drives a frame by calling the scene's passes and the registered hooks in a fixed order, all with
 * the same clamped frame time.
 */
#include "engine/core/MainLoop.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

MainLoop::MainLoop(Scene& scene)
    : m_Scene(scene),
      m_Stepper(scene.GetTime().GetFixedDeltaTime(), scene.GetTime().GetMaximumDeltaTime()) {}

void MainLoop::AddHook(FramePhase phase, IFrameHook* hook) {
    // The loop only borrows the hook, so its owner must call RemoveHook before deleting it.
    if (hook != nullptr) m_Hooks.push_back({phase, hook});
}

void MainLoop::RemoveHook(IFrameHook* hook) {
    m_Hooks.erase(std::remove_if(m_Hooks.begin(), m_Hooks.end(), [hook](const Hook& h) { return h.hook == hook; }),
                  m_Hooks.end());
}

void MainLoop::RunHooks(FramePhase phase, float dt) {
    // Walks by index because a hook may add another while running, which could invalidate
    // iterators.
    for (size_t i = 0; i < m_Hooks.size(); ++i)
        if (m_Hooks[i].phase == phase) m_Hooks[i].hook->OnFrame(phase, dt);
}

void MainLoop::RunFrame(float rawDt) {
    Time& time = m_Scene.GetTime();
    // Read anew each frame, so a changed fixed step takes effect on the next frame.
    m_Stepper.SetStep(time.GetFixedDeltaTime());
    const float dt = m_Stepper.ClampFrameDelta(rawDt);
    time.m_DeltaTime = dt;

    RunHooks(FramePhase::FrameStart, dt);
    m_Scene.RunPendingStarts();

    // With a 0.02 s step and an empty accumulator, a 0.05 s frame gives 2 steps and carries 0.01 s
    // over.
    m_LastSteps = m_Stepper.Advance(dt);
    for (int i = 0; i < m_LastSteps; ++i) m_Scene.RunFixedUpdate();

    m_Scene.RunPendingStarts();
    m_Scene.RunUpdate();
    m_Scene.RunRoutines(dt);
    m_Scene.RunLateUpdate();
    RunHooks(FramePhase::AfterUpdate, dt);
    m_Scene.FlushDestroyed();
    RunHooks(FramePhase::Render, dt);

    time.m_Time += dt;
    ++time.m_FrameCount;
}

}  // namespace engine
