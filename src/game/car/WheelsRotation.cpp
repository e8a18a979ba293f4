/*
 * Turns a wheel by adding speed times frame time to an angle it keeps itself, and listens for the
 * on/off broadcast only while enabled.
 */
#include "game/car/WheelsRotation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/EventManager.h"

namespace CarGame {

void WheelsRotation::OnEnable() {
    EventManager::OnCarWheelsNotify.AddEventHandler(
        Action<bool>::Bind(this, &WheelsRotation::OnCarWheelsNotify));
    PlayRotation();
}

void WheelsRotation::OnDisable() {
    EventManager::OnCarWheelsNotify.RemoveEventHandler(
        Action<bool>::Bind(this, &WheelsRotation::OnCarWheelsNotify));
}

void WheelsRotation::OnCarWheelsNotify(bool on) {
    if (on)
        PlayRotation();
    else
        StopRotation();
}

void WheelsRotation::Update() {
    if (!m_IsPlayRotation) return;
    engine::Transform& t = GetTransform();
    engine::Vector3 euler = t.GetLocalEulerAngles();
    // The first turning frame starts from the transform's own z angle, so the wheel doesn't jump.
    if (!m_AngleRead) {
        m_Angle = euler.z;
        m_AngleRead = true;
    }
    // At 550 degrees per second a 0.02 s frame adds 11, so 355 becomes 366 and wraps to 6.
    m_Angle = std::fmod(m_Angle + m_RotationSpeed * GetScene().GetTime().GetDeltaTime(), 360.0f);
    euler.z = m_Angle;
    t.SetLocalEulerAngles(euler);
}

}  // namespace CarGame
