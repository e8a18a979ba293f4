// What the keyboard does in the game: the one table from keys to the player's actions,
// so the engine only reports keys and every key of the game is listed here. The guide
// card and the pause screen show them to the player (their layouts' key hints).
#pragma once

#include <span>

#include "engine/input/KeyCode.h"

namespace engine {
class Input;
}

namespace CarGame {

enum class KeyAction {
    SteerLeft,    // a tap moves one lane left; held, the car keeps sliding
    SteerRight,
    Confirm,      // the focused button, else the screen's main button
    Back,         // pause a run, resume from the pause screen, else back or close
    FocusNext,    // the focus ring to the next button (with Shift: the one before)
    ScrollUp,     // the song list or the store, one row
    ScrollDown,
    PageUp,       // one view
    PageDown,
    ScrollTop,
    ScrollBottom,
};

class KeyBindings {
public:
    struct Binding {
        engine::KeyCode key;
        KeyAction action;
    };

    // Every binding, in the order the keys are listed.
    static std::span<const Binding> All();
    // A key bound to the action went down this frame, or is held now.
    static bool WasPressed(const engine::Input& input, KeyAction action);
    static bool IsHeld(const engine::Input& input, KeyAction action);
};

}  // namespace CarGame
