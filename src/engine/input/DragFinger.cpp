/*
 * Plays one finger by posting down, move and up events to Input. Press, MoveBy and Lift share
 * m_Down, so a move or lift without a press does nothing. m_PressX stays fixed until the next
 * press, and the travel limit is measured from it.
 */
#include "engine/input/DragFinger.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/EventSystem.h"

namespace engine {

DragFinger::DragFinger(Scene& scene, Input* input, int fingerId, float travel)
    : m_Scene(scene), m_Input(input), m_Id(fingerId), m_Travel(travel) {}

bool DragFinger::Press() {
    if (m_Down) return true;
    // With no input m_Down never becomes true, which is why MoveBy and Lift use m_Input unchecked.
    if (m_Input == nullptr) return false;
    const float w = static_cast<float>(m_Scene.GetScreen().GetWidth());
    const float h = static_cast<float>(m_Scene.GetScreen().GetHeight());
    const EventSystem* events = m_Scene.GetService<EventSystem>();
    for (float row : {0.30f, 0.36f, 0.24f, 0.42f, 0.18f}) {
        const Vector2 p{w * 0.5f, h * row};
        if (events != nullptr && events->IsPointOverUi(p)) continue;
        m_Position = p;
        m_PressX = p.x;
        m_Input->Post(InputEvent::FingerDown(m_Id, p));
        m_Down = true;
        return true;
    }
    return false;
}

void DragFinger::MoveBy(float dx) {
    if (!m_Down) return;
    const float x = m_Position.x + dx;
    // With a travel of 0.4 on a 1000 pixel screen, 400 pixels is still posted; 401 lifts at the
    // previous position.
    if (std::fabs(x - m_PressX) > m_Travel * static_cast<float>(m_Scene.GetScreen().GetWidth())) {
        Lift();
        return;
    }
    m_Position.x = x;
    m_Input->Post(InputEvent::FingerMove(m_Id, m_Position));
}

void DragFinger::Lift() {
    if (!m_Down) return;
    m_Input->Post(InputEvent::FingerUp(m_Id, m_Position));
    m_Down = false;
}

}  // namespace engine
