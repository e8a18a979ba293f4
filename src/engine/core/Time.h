// The engine clock: frame time, the physics step and time since start.
#pragma once

namespace engine {

class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Seconds of this frame; inside a physics step, the step's length.
    float GetDeltaTime() const { return m_InFixedStep ? m_FixedDeltaTime : m_DeltaTime; }
    float GetFrameDeltaTime() const { return m_DeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedDeltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    double GetTimeSinceStart() const { return m_Time; }
    long long GetFrameCount() const { return m_FrameCount; }
    bool InFixedStep() const { return m_InFixedStep; }

    void SetFixedDeltaTime(float step) { m_FixedDeltaTime = step > 0.0f ? step : kDefaultFixedDeltaTime; }
    void SetMaximumDeltaTime(float max) { m_MaximumDeltaTime = max; }

private:
    friend class MainLoop;
    friend class Scene;
    float m_DeltaTime = 0.0f;
    float m_FixedDeltaTime = kDefaultFixedDeltaTime;
    float m_MaximumDeltaTime = kDefaultMaximumDeltaTime;
    double m_Time = 0.0;
    long long m_FrameCount = 0;
    bool m_InFixedStep = false;
};

}  // namespace engine
