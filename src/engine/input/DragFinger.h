// A finger moved by a program rather than a hand: it goes down in the middle of the
// screen at the first of a few heights that no control covers, is dragged sideways, and
// lifts. Before it would travel further from where it went down than a share of the
// screen's width it lifts instead, to go down again, so it never leaves the screen. The
// keyboard's steering and the headless runner drive the game's touch path with it.
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class Input;
class Scene;

class DragFinger {
public:
    // Posts to input (nothing when null) as finger fingerId; travel is the share of the
    // screen width it may move from where it went down.
    DragFinger(Scene& scene, Input* input, int fingerId, float travel);

    bool IsDown() const { return m_Down; }
    // Goes down; false, and stays up, when every point it tries is covered by a control.
    bool Press();
    // Moves dx screen pixels sideways; lifts instead when that would go too far.
    void MoveBy(float dx);
    void Lift();

private:
    Scene& m_Scene;
    Input* m_Input;
    int m_Id;
    float m_Travel;
    bool m_Down = false;
    Vector2 m_Position;
    float m_PressX = 0.0f;
};

}  // namespace engine
