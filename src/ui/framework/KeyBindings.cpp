/*
 * Answers whether an action's keys went down or are held by scanning one constant table, which
 * callers can also list.
 */
#include "ui/framework/KeyBindings.h"

#include <array>

#include "engine/input/Input.h"

namespace CarGame {

namespace {
using engine::KeyCode;

// An action may have several rows: Left and A both steer left, so either key is enough.
constexpr std::array kBindings = {
    KeyBindings::Binding{KeyCode::Left, KeyAction::SteerLeft},
    KeyBindings::Binding{KeyCode::A, KeyAction::SteerLeft},
    KeyBindings::Binding{KeyCode::Right, KeyAction::SteerRight},
    KeyBindings::Binding{KeyCode::D, KeyAction::SteerRight},
    KeyBindings::Binding{KeyCode::Enter, KeyAction::Confirm},
    KeyBindings::Binding{KeyCode::Space, KeyAction::Confirm},
    KeyBindings::Binding{KeyCode::Escape, KeyAction::Back},
    KeyBindings::Binding{KeyCode::Tab, KeyAction::FocusNext},
    KeyBindings::Binding{KeyCode::Up, KeyAction::ScrollUp},
    KeyBindings::Binding{KeyCode::Down, KeyAction::ScrollDown},
    KeyBindings::Binding{KeyCode::PageUp, KeyAction::PageUp},
    KeyBindings::Binding{KeyCode::PageDown, KeyAction::PageDown},
    KeyBindings::Binding{KeyCode::Home, KeyAction::ScrollTop},
    KeyBindings::Binding{KeyCode::End, KeyAction::ScrollBottom},
};
}  // namespace

// The span views the static table, so it stays valid after the call.
std::span<const KeyBindings::Binding> KeyBindings::All() {
    return kBindings;
}

// Each key's press counts on its own: with Enter already held, pressing Space reports Confirm
// again. An action without a row gives false.
bool KeyBindings::WasPressed(const engine::Input& input, KeyAction action) {
    for (const Binding& b : kBindings)
        if (b.action == action && input.GetKeyDown(b.key)) return true;
    return false;
}

// Releasing A while Left is still down keeps SteerLeft held.
bool KeyBindings::IsHeld(const engine::Input& input, KeyAction action) {
    for (const Binding& b : kBindings)
        if (b.action == action && input.GetKey(b.key)) return true;
    return false;
}

}  // namespace CarGame
