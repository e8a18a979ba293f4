/*
 * Eases the bend toward the shape the animator's integer selects, applies a sine swing to its
 * sideways part and writes both to the scene's render settings. The eased values and the swing
 * phase carry over between frames, so LateUpdate builds on its own last result. Awake must have
 * hashed the parameter name before that read.
 */
#include "game/road/WorldBend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSettings.h"

namespace CarGame {

WorldBend::Shape WorldBend::ShapeOf(int setting) {
    // Gentle falls with slow swings; odd settings swing right first, even ones left.
    static constexpr std::array<Shape, 9> kShapes = {{{0.0016f, 0.0009f, 16.0f},
                                                      {0.0016f, -0.0009f, 12.0f},
                                                      {0.0024f, 0.0f, 0.0f},
                                                      {0.0012f, 0.0014f, 20.0f},
                                                      {0.0012f, -0.0014f, 20.0f},
                                                      {0.0020f, 0.0006f, 8.0f},
                                                      {0.0030f, 0.0010f, 14.0f},
                                                      {0.0008f, 0.0018f, 24.0f},
                                                      {0.0030f, -0.0018f, 18.0f}}};
    if (setting < 1 || setting > static_cast<int>(kShapes.size())) return {};
    return kShapes[static_cast<size_t>(setting - 1)];
}

void WorldBend::Awake() {
    m_Hash = engine::Animator::StringToHash(m_Param);
}

void WorldBend::OnDisable() {
    m_Down = m_SideReach = m_Side = 0.0f;
    m_SwingTime = 0.0;
    // Written here because LateUpdate no longer runs once disabled, and the scene would keep the
    // last bend.
    Write();
}

void WorldBend::LateUpdate() {
    if (m_Animator == nullptr) return;
    const float dt = std::max(0.0f, GetScene().GetTime().GetDeltaTime()) * std::max(0.0f, m_Animator->speed);
    const Shape target = ShapeOf(m_Animator->GetInteger(m_Hash));
    // The exponential makes the easing independent of frame rate: 1 s in total closes 1 - e^-2.5,
    // about 92% of the gap, and a dt of 0 closes none.
    const float share = 1.0f - std::exp(-kEase * dt);
    m_Down += (target.down - m_Down) * share;
    m_SideReach += (target.side - m_SideReach) * share;
    float swing = 1.0f;
    if (target.swingSeconds > 0.0f) {
        // Wrapping at the period keeps the phase small; for setting 1 (16 s), a phase of 4 s gives
        // swing 1 and 12 s gives -1.
        m_SwingTime = std::fmod(m_SwingTime + dt, static_cast<double>(target.swingSeconds));
        swing = static_cast<float>(
            std::sin(2.0 * std::numbers::pi * m_SwingTime / static_cast<double>(target.swingSeconds)));
    }
    m_Side = m_SideReach * swing;
    Write();
}

void WorldBend::Write() {
    if (engine::RenderSettings* settings = engine::RenderSettings::Of(GetScene())) {
        settings->bendDown = m_Down;
        settings->bendSide = m_Side;
    }
}

}  // namespace CarGame
