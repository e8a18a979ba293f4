// Turns SDL's mouse, touch, keyboard and wheel events into the engine's input, the way a
// desktop player plays a phone game: the left mouse button is a single finger (Input's
// mouse-acts-as-touch switch), touch screens give real fingers, Left and Right hold a
// virtual finger that drags sideways at a steady speed, Escape presses the pause button,
// and the wheel scrolls the scroll view under the mouse.
//
// Positions arrive in window coordinates (top-left origin) and leave as the Screen's
// pixels (bottom-left origin): the two differ on high-density displays, so the host
// reports the window's size whenever it changes, and the Screen may be only a part of
// the window (ScreenFit). A press or touch beside that part does nothing; one that
// started on it and moves off keeps to its edge.
#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/input/DragFinger.h"
#include "engine/input/FingerIdMap.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

class Input;
class Scene;

class SdlInput : public IInputSource {
public:
    // The steering keys' finger, apart from real fingers and the mouse's.
    static constexpr int kSteerFingerId = 101;
    // The steering finger's speed, as a share of the screen width per second.
    static constexpr float kSteerSpeed = 0.5f;
    // How far it may travel from where it went down, as a share of the screen width,
    // before it lifts and presses again: it stays on the screen however long a key is held.
    static constexpr float kSteerTravel = 0.3f;
    // Screen pixels one wheel step scrolls.
    static constexpr float kWheelPixels = 60.0f;
    // The button Escape presses when it can be clicked.
    static constexpr const char* kPauseButtonName = "PauseBtn";

    // Registers itself as a source of input and turns the mouse-acts-as-touch switch on.
    SdlInput(Scene& scene, Input& input);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in window coordinates (what mouse events use).
    void SetWindowSize(int width, int height);
    // Takes an input event; false for events that are not input.
    bool Handle(const SDL_Event& event);
    // Moves the steering finger for the frame about to start.
    void Poll(Input& input, const InputFrame& frame) override;

    // A point in window coordinates as Screen pixels with the origin at the bottom-left
    // (outside the Screen for a point beside its part of the window).
    Vector2 WindowToScreen(float x, float y) const;
    bool IsSteering() const { return m_Steer.IsDown(); }

private:
    void OnKey(const SDL_Event& event, bool down);
    void OnWheel(const SDL_Event& event);
    void OnFinger(const SDL_Event& event);
    bool IsOnScreen(Vector2 screenPoint) const;
    Vector2 ClampToScreen(Vector2 screenPoint) const;

    Scene& m_Scene;
    Input& m_Input;
    FingerIdMap m_Fingers;
    int m_WindowWidth = 0;  // 0: window coordinates are taken as Screen pixels
    int m_WindowHeight = 0;
    Vector2 m_Mouse;  // last mouse position, Screen pixels
    unsigned m_ButtonsDown = 0;  // bit per mouse button pressed on the Screen

    bool m_LeftHeld = false;
    bool m_RightHeld = false;
    DragFinger m_Steer;        // the steering keys' finger
    double m_SteerTime = 0.0;  // when the steering finger last moved
};

// The engine's key for an SDL key symbol; KeyCode::None for keys it does not report.
KeyCode KeyCodeFromSdl(std::int32_t sdlKey);

}  // namespace engine
