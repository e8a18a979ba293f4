/*
 * Sums frame loads until a window is full, judges it once and clears the counts, so the scale
 * moves at most once per kWindowFrames counted frames. Judge makes its changes through SetScale,
 * which keeps the extremes and the change count in step, while Fix and Start set the scale
 * directly and count no change. Start has an effect only before the first OnFrame.
 */
#include "engine/render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Automatic scales stay on a grid of raise steps, so the target's size comes back exactly.
float OnGrid(float scale) {
    const float steps = std::round(scale / RenderScaleController::kRaiseStep);
    return std::clamp(steps * RenderScaleController::kRaiseStep, RenderScaleController::kMinScale,
                      RenderScaleController::kMaxScale);
}
}  // namespace

void RenderScaleController::Fix(float scale) {
    m_Fixed = true;
    // std::clamp would let NaN through, so non-finite input becomes full scale.
    m_Scale = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : kMaxScale;
    m_Lowest = m_Highest = m_Scale;
}

void RenderScaleController::Start(int windowWidth, int windowHeight) {
    if (m_Started) return;
    m_Started = true;
    const double pixels = static_cast<double>(windowWidth) * static_cast<double>(windowHeight);
    if (m_Fixed || !(pixels > kStartPixels)) return;
    const float fit = static_cast<float>(std::sqrt(kStartPixels / pixels));
    // Rounds down to the grid: 1920 x 1080 gives a fit of 0.667, or 13.33 steps, hence 0.65. The
    // small addend keeps float error from costing a whole step.
    const float grid = std::floor(fit / kRaiseStep + 1e-4f) * kRaiseStep;
    m_Scale = m_Lowest = m_Highest = std::clamp(grid, kMinScale, kMaxScale);
}

void RenderScaleController::OnFrame(double workSeconds, double periodSeconds) {
    m_Started = true;
    if (m_Fixed || !(periodSeconds > 0.0)) return;
    const double load = std::max(0.0, workSeconds) / periodSeconds;
    m_Load += load;
    if (load > 1.0) ++m_Late;
    if (++m_Frames < kWindowFrames) return;
    Judge();
    m_Frames = 0;
    m_Late = 0;
    m_Load = 0.0;
}

void RenderScaleController::Judge() {
    const double mean = m_Load / static_cast<double>(m_Frames);
    // Stops counting at kFlickerWindows + 1, which stands for no recent raise.
    if (m_SinceRaise <= kFlickerWindows) ++m_SinceRaise;
    if (++m_SinceLower >= kCalmWindows) {
        m_RaiseAfter = std::max(kRaiseAfterWindows, m_RaiseAfter / 2);
        m_SinceLower = 0;
    }
    if (m_Late >= kLateFramesToLower || mean > kBusyLoad) {
        m_RoomWindows = 0;
        // At the floor nothing is lowered, so m_SinceLower runs on and the wait can still halve.
        if (m_Scale <= kMinScale) return;
        if (m_SinceRaise <= kFlickerWindows) m_RaiseAfter = std::min(kMaxRaiseAfterWindows, m_RaiseAfter * 2);
        // Far over the period, one step would take several windows of late frames.
        SetScale(OnGrid(m_Scale - (mean > 1.25 ? 2.0f : 1.0f) * kLowerStep));
        // Uses up the raise, so a second lowering soon after it does not double the wait again.
        m_SinceRaise = kFlickerWindows + 1;
        m_SinceLower = 0;
        return;
    }
    if (m_Late > 0 || mean >= kRoomLoad) {
        m_RoomWindows = 0;
        return;
    }
    if (++m_RoomWindows < m_RaiseAfter || m_Scale >= kMaxScale) return;
    m_RoomWindows = 0;
    SetScale(OnGrid(m_Scale + kRaiseStep));
    m_SinceRaise = 0;
}

void RenderScaleController::SetScale(float scale) {
    if (scale == m_Scale) return;
    m_Scale = scale;
    m_Lowest = std::min(m_Lowest, scale);
    m_Highest = std::max(m_Highest, scale);
    ++m_Changes;
}

}  // namespace engine
