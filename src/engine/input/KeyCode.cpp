/*
 * Turns key codes into their script names and back through one table indexed by the enum's value,
 * so a new key needs its name at the same position in both lists.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None", "Left", "Right", "Up", "Down", "Escape", "Space", "Enter", "Backspace", "Tab",
    "Delete", "PageUp", "PageDown", "Home", "End", "Shift", "Ctrl",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};
// clang-format on
static_assert(kNames[kKeyCodeCount - 1] == "9", "one name per key code, in order");

// The casts to unsigned char matter: std::tolower is undefined for negative values, which plain
// char can give for non-ASCII bytes.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // A value outside the table, KeyCode::Count included, reads as "None" instead of indexing past
    // its end.
    return i >= 0 && i < kKeyCodeCount ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    constexpr std::string_view kDigitPrefix = "Digit";
    if (name.size() == kDigitPrefix.size() + 1 &&
        EqualsIgnoringCase(name.substr(0, kDigitPrefix.size()), kDigitPrefix))
        name.remove_prefix(kDigitPrefix.size());
    // Starts at 1 so that "None" is never matched.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (EqualsIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
