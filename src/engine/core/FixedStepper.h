// Turns frame times into a number of physics steps through an accumulator. Pure: the
// caller supplies each frame's time, so tests drive it without any clock.
#pragma once

namespace engine {

class FixedStepper {
public:
    FixedStepper(float step, float maxFrameDelta) : m_Step(step), m_MaxFrameDelta(maxFrameDelta) {}

    // Clamps a frame's time so one stalled frame cannot trigger a flood of steps.
    float ClampFrameDelta(float dt) const {
        if (dt < 0.0f) return 0.0f;
        return dt > m_MaxFrameDelta ? m_MaxFrameDelta : dt;
    }

    // Adds a (clamped) frame's time and returns how many whole steps are now due.
    int Advance(float frameDelta) {
        m_Accumulator += ClampFrameDelta(frameDelta);
        int steps = 0;
        // A small tolerance keeps 0.1 s of 1/60 frames from coming out one step short
        // through rounding.
        while (m_Accumulator + kEpsilon >= m_Step) {
            m_Accumulator -= m_Step;
            ++steps;
        }
        if (m_Accumulator < 0.0f) m_Accumulator = 0.0f;
        return steps;
    }

    float GetStep() const { return m_Step; }
    void SetStep(float step) { m_Step = step; }
    float GetAccumulator() const { return m_Accumulator; }

private:
    static constexpr float kEpsilon = 1e-5f;
    float m_Step;
    float m_MaxFrameDelta;
    float m_Accumulator = 0.0f;
};

}  // namespace engine
