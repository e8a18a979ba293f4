#include "game/car/CarKeySteering.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameRoot.h"
#include "game/props/PropLanes.h"
#include "ui/framework/KeyBindings.h"

namespace CarGame {

namespace {
// Moves smaller than this many pixels are left out: the finger rests.
constexpr float kMinPixels = 0.25f;
}  // namespace

std::optional<float> CarKeySteering::NextLane(float z, int direction) {
    constexpr std::array kLanes = {PropLanes::GetPosZ(1), PropLanes::GetPosZ(2), PropLanes::GetPosZ(3),
                                   PropLanes::GetPosZ(4), PropLanes::GetPosZ(5)};
    if (direction > 0) {
        for (float lane : kLanes)
            if (lane > z + kOnLane) return lane;
    } else if (direction < 0) {
        for (auto it = kLanes.rbegin(); it != kLanes.rend(); ++it)
            if (*it < z - kOnLane) return *it;
    }
    return std::nullopt;
}

void CarKeySteering::Awake() {
    m_Ctrl = GetGameObject().GetComponent<CarCtrl>();
    m_Finger.emplace(GetScene(), GetScene().GetService<engine::Input>(), kFingerId, kTravel);
    if (auto* events = GetScene().GetService<engine::EventSystem>()) events->PreparePointer(kFingerId);
}

void CarKeySteering::OnDisable() {
    Stop();
}

void CarKeySteering::Stop() {
    if (m_Finger) m_Finger->Lift();
    m_Target.reset();
    m_HeldDirection = 0;
    m_HeldTime = 0.0f;
    m_Sliding = false;
}

CarEntity* CarKeySteering::SteerableCar() const {
    const GameRoot* root = GameRoot::Instance();
    if (m_Ctrl == nullptr || m_Ctrl->m_CurCarEntify == nullptr || m_Ctrl->m_isCreateStage) return nullptr;
    if (root == nullptr || !root->IsBeginGame) return nullptr;
    return m_Ctrl->m_CurCarEntify;
}

void CarKeySteering::LateUpdate() {
    auto* input = GetScene().GetService<engine::Input>();
    CarEntity* car = SteerableCar();
    if (input == nullptr || car == nullptr || !m_Finger || input->IsKeyboardClaimed()) {
        Stop();
        return;
    }
    const float dt = GetScene().GetTime().GetDeltaTime();
    const float z = car->GetTransform().GetPosition().z;
    // A finger going right steers toward negative z.
    const bool left = KeyBindings::WasPressed(*input, KeyAction::SteerLeft);
    const bool right = KeyBindings::WasPressed(*input, KeyAction::SteerRight);
    if (left != right) {
        const int direction = right ? -1 : 1;
        // A tap while the car is on its way the same way adds a lane to where it goes.
        const bool sameWay = m_Target && (*m_Target - z) * static_cast<float>(direction) > 0.0f;
        if (std::optional<float> lane = NextLane(sameWay ? *m_Target : z, direction)) m_Target = lane;
        m_HeldDirection = direction;
        m_HeldTime = 0.0f;
        m_Sliding = false;
    } else if (m_HeldDirection != 0) {
        const KeyAction held = m_HeldDirection < 0 ? KeyAction::SteerRight : KeyAction::SteerLeft;
        if (KeyBindings::IsHeld(*input, held)) {
            m_HeldTime += dt;
            if (m_HeldTime >= kHoldSeconds) m_Sliding = true;
        } else {
            m_HeldDirection = 0;
            if (m_Sliding) {
                m_Sliding = false;
                m_Target.reset();  // a slide ends where the key is let go
            }
        }
    }

    if (m_Sliding) m_Target.reset();
    if (!m_Sliding && m_Target && std::fabs(*m_Target - z) <= kOnLane) m_Target.reset();
    if (!m_Sliding && !m_Target) {
        m_Finger->Lift();
        return;
    }
    if (!m_Finger->IsDown()) {
        m_Finger->Press();
        return;  // the press frame moves nothing
    }
    if (m_Sliding) {
        const float w = static_cast<float>(GetScene().GetScreen().GetWidth());
        m_Finger->MoveBy(static_cast<float>(-m_HeldDirection) * kSlideSpeed * w * dt);
        return;
    }
    // The car moves by -deltaX x frame time x its move speed across the road.
    const float perPixel = dt * car->m_MoveSpeed;
    if (perPixel <= 0.0f) return;
    const float limit = kLaneUnitsPerSecond * dt;
    const float step = std::clamp(*m_Target - z, -limit, limit);
    const float dx = -step / perPixel;
    if (std::fabs(dx) < kMinPixels) {
        m_Target.reset();
        m_Finger->Lift();
        return;
    }
    m_Finger->MoveBy(dx);  // near the end of its travel it lifts instead, to press again
}

}  // namespace CarGame
