// Turns SDL's mouse, touch, keyboard, text and wheel events into the engine's input, the
// way a desktop player plays a phone game: the left mouse button is a single finger
// (Input's mouse-acts-as-touch switch), touch screens give real fingers, keys are
// reported as keys (what they do is the game's business), typed text arrives while
// something wants it (SDL's text input is on exactly then, so keyboard layouts and input
// methods compose it), the clipboard is SDL's, and the wheel scrolls the scroll view
// under the mouse.
//
// Positions arrive in window coordinates (top-left origin) and leave as the Screen's
// drawable pixels (bottom-left origin); the two differ on high-density displays, so the
// host reports the window's size whenever it changes.
#pragma once

#include <cstdint>

#include <string>

#include "engine/core/Vector2.h"
#include "engine/input/Clipboard.h"
#include "engine/input/FingerIdMap.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

class Input;
class Scene;

// SDL's clipboard, UTF-8.
class SdlClipboard : public IClipboard {
public:
    std::string GetText() const override;
    void SetText(std::string_view text) override;
};

class SdlInput : public IInputSource {
public:
    // Screen pixels one wheel step scrolls.
    static constexpr float kWheelPixels = 60.0f;

    // Registers itself as a source of input, gives Input SDL's clipboard, turns the
    // mouse-acts-as-touch switch on and SDL's text input off until something wants text.
    SdlInput(Scene& scene, Input& input);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in window coordinates (what mouse events use).
    void SetWindowSize(int width, int height);
    // Takes an input event; false for events that are not input.
    bool Handle(const SDL_Event& event);
    // Turns SDL's text input on or off as Input is asked for typed text.
    void Poll(Input& input, const InputFrame& frame) override;

    // A point in window coordinates as Screen pixels with the origin at the bottom-left.
    Vector2 WindowToScreen(float x, float y) const;
    bool IsTextInputOn() const { return m_TextInputOn; }

private:
    void OnKey(const SDL_Event& event, bool down);
    void OnWheel(const SDL_Event& event);
    void OnFinger(const SDL_Event& event);
    void SetTextInput(bool on);

    Scene& m_Scene;
    Input& m_Input;
    FingerIdMap m_Fingers;
    int m_WindowWidth = 0;  // 0: window coordinates are taken as Screen pixels
    int m_WindowHeight = 0;
    Vector2 m_Mouse;  // last mouse position, Screen pixels
    SdlClipboard m_Clipboard;
    bool m_TextInputOn = true;  // SDL starts with text input on
};

// The engine's key for an SDL key symbol; KeyCode::None for keys it does not report.
KeyCode KeyCodeFromSdl(std::int32_t sdlKey);

}  // namespace engine
