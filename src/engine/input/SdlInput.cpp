/*
 * Feeds SDL events into Input and keeps SDL's text input in step with what Input wants. The host
 * passes each event to Handle, which converts positions to Screen pixels and posts the result;
 * wheel turns also scroll a ScrollRect directly, using the last mouse position seen. Poll, called
 * as an input source, switches SDL's text input on or off. The object holds references to the
 * Scene and Input and unregisters from Input when destroyed, so both must outlive it.
 */
#include "engine/input/SdlInput.h"

#include <cmath>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

KeyCode KeyCodeFromSdl(std::int32_t sdlKey) {
    // The offset works because both SDL's letter codes and the KeyCode letters run without gaps:
    // SDLK_c is 2 past SDLK_a, giving KeyCode::C. The digits below rely on the same.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (sdlKey - SDLK_0));
    switch (sdlKey) {
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::Ctrl;
        default: return KeyCode::None;
    }
}

namespace {
// SDL numbers the buttons left 1, middle 2, right 3, while the engine uses left 0, right 1, middle
// 2, so subtracting one would swap right and middle.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();  // an empty string, never null, when there is none
    std::string out = text != nullptr ? text : "";
    // SDL hands over ownership of the buffer, so it is freed once the text has been copied.
    SDL_free(text);
    return out;
}

void SdlClipboard::SetText(std::string_view text) {
    // The copy supplies the terminating zero SDL needs, which a string_view need not have.
    SDL_SetClipboardText(std::string(text).c_str());
}

SdlInput::SdlInput(Scene& scene, Input& input) : m_Scene(scene), m_Input(input) {
    m_Input.SetMouseActsAsTouch(true);
    m_Input.SetClipboard(&m_Clipboard);
    m_Input.AddSource(this);
    SetTextInput(m_Input.IsTextInputWanted());
}

// Input holds pointers to this object and to its m_Clipboard member; both are withdrawn here so
// that neither dangles.
SdlInput::~SdlInput() {
    m_Input.RemoveSource(this);
    m_Input.SetClipboard(nullptr);
}

void SdlInput::SetTextInput(bool on) {
    // SDL's own state is asked too: SDL starts text input by itself when its video starts.
    if (on == m_TextInputOn && (SDL_IsTextInputActive() == SDL_TRUE) == on) return;
    m_TextInputOn = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlInput::SetWindowSize(int width, int height) {
    m_WindowWidth = width;
    m_WindowHeight = height;
}

Vector2 SdlInput::WindowToScreen(float x, float y) const {
    const Screen& screen = m_Scene.GetScreen();
    if (m_WindowWidth > 0 && m_WindowHeight > 0) {
        // Both sizes are converted to float first, so the ratio isn't cut to a whole number. With
        // an 800x600 window on a 1600x1200 Screen, (100, 50) becomes (200, 100), still measured
        // from the top-left until FromTopLeft converts it.
        x *= static_cast<float>(screen.GetWidth()) / static_cast<float>(m_WindowWidth);
        y *= static_cast<float>(screen.GetHeight()) / static_cast<float>(m_WindowHeight);
    }
    return UiRaycaster::FromTopLeft(m_Scene, {x, y});
}

// True means the event was recognised as input, even when nothing was posted, as for an unmapped
// button or a key the engine doesn't report.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Touch screens also report themselves as a mouse; their fingers already count.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Remembered because OnWheel looks for a scroll view at this position.
            m_Mouse = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            m_Input.Post(InputEvent::MouseMove(m_Mouse));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = MouseButtonFromSdl(e.button.button);
            if (button < 0) return true;
            m_Mouse = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            m_Input.Post(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseButtonDown(button, m_Mouse)
                                                       : InputEvent::MouseButtonUp(button, m_Mouse));
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) OnWheel(e);
            return true;
        case SDL_KEYDOWN:
            OnKey(e, true);
            return true;
        case SDL_KEYUP:
            OnKey(e, false);
            return true;
        case SDL_TEXTINPUT:
            if (m_TextInputOn) m_Input.Post(InputEvent::Text(e.text.text));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e);
            return true;
        default:
            return false;
    }
}

void SdlInput::OnKey(const SDL_Event& e, bool down) {
    if (e.key.repeat != 0) return;  // a held key is one press
    const KeyCode key = KeyCodeFromSdl(e.key.keysym.sym);
    if (key == KeyCode::None) return;
    m_Input.Post(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
}

void SdlInput::OnWheel(const SDL_Event& e) {
    float x = static_cast<float>(e.wheel.x);
    float y = static_cast<float>(e.wheel.y);
    // SDL reports flipped wheels with the signs reversed; negating both restores the usual
    // directions.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
    }
    m_Input.Post(InputEvent::MouseWheel({x, y}));
    // The topmost scroll view under the mouse takes the turn; SDL's positive x looks
    // further right, which moves the content left.
    for (const RaycastResult& hit : UiRaycaster::RaycastAll(m_Scene, m_Mouse)) {
        // The hit object may be content deep inside a scroll view, so its ancestors are searched
        // too. The nearest active ScrollRect wins and ends the search, so nested views never
        // scroll together; a disabled one is passed over.
        for (Transform* t = hit.gameObject != nullptr ? &hit.gameObject->GetTransform() : nullptr; t != nullptr;
             t = t->GetParent()) {
            ScrollRect* scroll = t->GetGameObject().GetComponent<ScrollRect>();
            if (scroll != nullptr && scroll->IsActiveAndEnabled()) {
                // One step right (x = 1) scrolls by -60 pixels in x, and one step down (y = -1) by
                // -60 in y.
                scroll->Scroll({-x * kWheelPixels, y * kWheelPixels});
                return;
            }
        }
    }
}

// Shares scale straight to Screen pixels, so the window size isn't needed. On a 1080x1920 Screen,
// (0.25, 0.25) becomes (270, 1440), with y flipped to count from the bottom.
void SdlInput::OnFinger(const SDL_Event& e) {
    const Screen& screen = m_Scene.GetScreen();
    // Touch positions are shares of the window, 0 to 1 from the top-left.
    const Vector2 p{e.tfinger.x * static_cast<float>(screen.GetWidth()),
                    (1.0f - e.tfinger.y) * static_cast<float>(screen.GetHeight())};
    const std::int64_t raw = static_cast<std::int64_t>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        m_Input.Post(InputEvent::FingerDown(m_Fingers.Acquire(raw), p));
    } else if (e.type == SDL_FINGERMOTION) {
        const int id = m_Fingers.Find(raw);
        // A negative id means there is no finger to report, so the motion is dropped; the lift
        // below follows the same rule.
        if (id >= 0) m_Input.Post(InputEvent::FingerMove(id, p));
    } else {
        const int id = m_Fingers.Release(raw);
        if (id >= 0) m_Input.Post(InputEvent::FingerUp(id, p));
    }
}

void SdlInput::Poll(Input& input, const InputFrame& frame) {
    (void)frame;
    SetTextInput(input.IsTextInputWanted());
}

}  // namespace engine
