#include "sim/SimFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "game/CarEntity.h"

namespace sim {

namespace {
// How far the finger may travel from where it went down before it lifts and presses
// again, as a share of the screen width: it stays on the road and on the screen.
constexpr float kTravel = 0.3f;
// Moves smaller than this many pixels are left out: the finger rests.
constexpr float kMinPixels = 0.25f;
}  // namespace

SimFinger::SimFinger(engine::Scene& scene) : m_Scene(scene), m_Input(scene.GetService<engine::Input>()) {}

bool SimFinger::FindPressPoint(engine::Vector2& out) const {
    const float w = static_cast<float>(m_Scene.GetScreen().GetWidth());
    const float h = static_cast<float>(m_Scene.GetScreen().GetHeight());
    auto* events = m_Scene.GetService<engine::EventSystem>();
    // The road fills the middle of the lower half; try a few rows there.
    for (float row : {0.30f, 0.36f, 0.24f, 0.42f, 0.18f}) {
        const engine::Vector2 p{w * 0.5f, h * row};
        if (events == nullptr || !events->IsPointOverUi(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

void SimFinger::Lift() {
    if (!m_Down || m_Input == nullptr) return;
    m_Input->Post(engine::InputEvent::FingerUp(kFingerId, m_Position));
    m_Down = false;
}

void SimFinger::Steer(std::optional<float> targetZ, const CarGame::CarEntity* car, float frameTime) {
    if (m_Input == nullptr) return;
    if (!targetZ || car == nullptr) {
        Lift();
        return;
    }
    if (!m_Down) {
        engine::Vector2 p;
        if (!FindPressPoint(p)) return;
        m_Position = p;
        m_PressX = p.x;
        m_Input->Post(engine::InputEvent::FingerDown(kFingerId, p));
        m_Down = true;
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
    const float w = static_cast<float>(m_Scene.GetScreen().GetWidth());
    const float x = m_Position.x + dx;
    if (std::fabs(x - m_PressX) > kTravel * w) {
        Lift();  // presses again at the next frame
        return;
    }
    m_Position.x = x;
    m_Input->Post(engine::InputEvent::FingerMove(kFingerId, m_Position));
}

}  // namespace sim
