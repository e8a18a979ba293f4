// One raw input happening, as a source (the window, a script) reports it. Input queues
// these and turns them into the per-frame touch, key and mouse state at frame start.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,  // the system took the finger away: no click, no tap
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    Text,  // typed text, UTF-8, as the keyboard layout or input method composed it
};

struct InputEvent {
    InputEventType type = InputEventType::FingerDown;
    int fingerId = 0;  // finger events: a small id, stable while the finger is down
    Vector2 position;  // finger and mouse events: pixels, origin bottom-left
    KeyCode key = KeyCode::None;
    int button = 0;  // mouse buttons: 0 left, 1 right, 2 middle
    Vector2 wheel;   // wheel steps; y positive away from the user
    // Text events: the typed characters, UTF-8, at most kMaxTextBytes (a longer text is
    // cut before the code point that would not fit); kept in place, so posting one
    // touches no heap.
    static constexpr size_t kMaxTextBytes = 31;
    std::array<char, kMaxTextBytes + 1> text{};

    std::string_view GetText() const { return std::string_view(text.data()); }

    static InputEvent FingerDown(int id, Vector2 p) { return Finger(InputEventType::FingerDown, id, p); }
    static InputEvent FingerMove(int id, Vector2 p) { return Finger(InputEventType::FingerMove, id, p); }
    static InputEvent FingerUp(int id, Vector2 p) { return Finger(InputEventType::FingerUp, id, p); }
    static InputEvent FingerCancel(int id) { return Finger(InputEventType::FingerCancel, id, {}); }
    static InputEvent KeyDown(KeyCode k) { return Key(InputEventType::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return Key(InputEventType::KeyUp, k); }
    static InputEvent MouseMove(Vector2 p) { return Mouse(InputEventType::MouseMove, 0, p); }
    static InputEvent MouseButtonDown(int b, Vector2 p) {
        return Mouse(InputEventType::MouseButtonDown, b, p);
    }
    static InputEvent MouseButtonUp(int b, Vector2 p) { return Mouse(InputEventType::MouseButtonUp, b, p); }
    static InputEvent Text(std::string_view typed) {
        InputEvent e;
        e.type = InputEventType::Text;
        size_t n = typed.size() < kMaxTextBytes ? typed.size() : kMaxTextBytes;
        if (n < typed.size())
            while (n > 0 && (static_cast<unsigned char>(typed[n]) & 0xC0) == 0x80) --n;
        for (size_t i = 0; i < n; ++i) e.text[i] = typed[i];
        return e;
    }
    static InputEvent MouseWheel(Vector2 steps) {
        InputEvent e;
        e.type = InputEventType::MouseWheel;
        e.wheel = steps;
        return e;
    }

private:
    static InputEvent Finger(InputEventType t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.fingerId = id;
        e.position = p;
        return e;
    }
    static InputEvent Key(InputEventType t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent Mouse(InputEventType t, int button, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.button = button;
        e.position = p;
        return e;
    }
};

}  // namespace engine
