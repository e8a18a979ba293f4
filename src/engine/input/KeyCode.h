// The keyboard keys the engine reports: arrows, the editing and paging keys, the
// modifiers (either side), letters and digits. What a key does is the game's to decide.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    None = 0,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Delete,
    PageUp,
    PageDown,
    Home,
    End,
    Shift,
    Ctrl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Count,  // not a key: the number of codes
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name as scripts write it: "Left", "Escape", "A", "7".
std::string_view KeyCodeName(KeyCode key);
// The key of that name, ignoring case ("left", "A", "a", "7", "Digit7"); none for an
// unknown name or "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
