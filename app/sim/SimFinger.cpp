#include "sim/SimFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/car/CarEntity.h"

namespace sim {

namespace {
// How far the finger may travel from where it went down before it lifts and presses
// again, as a share of the screen width: it stays on the road and on the screen.
constexpr float kTravel = 0.3f;
// Moves smaller than this many pixels are left out: the finger rests.
constexpr float kMinPixels = 0.25f;
}  // namespace

SimFinger::SimFinger(engine::Scene& scene)
    : m_Input(scene.GetService<engine::Input>()), m_Finger(scene, m_Input, kFingerId, kTravel) {}

void SimFinger::Lift() { m_Finger.Lift(); }

void SimFinger::Steer(std::optional<float> targetZ, const CarGame::CarEntity* car, float frameTime) {
    if (m_Input == nullptr) return;
    if (!targetZ || car == nullptr) {
        Lift();
        return;
    }
    if (!m_Finger.IsDown()) {
        m_Finger.Press();
        return;  // the press frame moves nothing
    }
    // The car moves by -deltaX x frame time x its move speed across the road (a finger
    // going right steers toward negative z).
    const float z = car->GetTransform().GetPosition().z;
    const float limit = kMaxUnitsPerSecond * frameTime;
    const float step = std::clamp(*targetZ - z, -limit, limit);
    const float perPixel = frameTime * car->m_MoveSpeed;
    if (perPixel <= 0.0f) return;
    const float dx = -step / perPixel;
    if (std::fabs(dx) < kMinPixels) return;
    m_Finger.MoveBy(dx);  // lifts instead near the end of its travel, to press again next frame
}

}  // namespace sim
