// Drives the UI the way a player would, for tests and scripted runs: a click by a
// button's name goes through hit testing at the centre of its screen rectangle, so it
// fails, with the reason, when the button is hidden, covered or switched off.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Button;
class Scene;

class UiAutomation {
public:
    // The pointer id automation presses with, apart from any real finger.
    static constexpr int kPointerId = 1000;

    struct ClickResult {
        bool clicked = false;
        std::string message;  // why it failed; empty on success
        explicit operator bool() const { return clicked; }
    };

    // The first Button on an active object of that name, or null.
    static Button* FindButton(Scene& scene, std::string_view name);

    // Presses and releases at the centre of that button's screen rectangle through the
    // scene's EventSystem service (a private one when the scene has none). Nothing is
    // pressed unless the hit test there reaches the button.
    static ClickResult ClickByName(Scene& scene, std::string_view name);
    // The same for a given button, for buttons that share a name (the cells of a list).
    static ClickResult Click(Scene& scene, Button& button);
    // Whether Click would press the button, and if not why; presses nothing, logs nothing.
    static ClickResult CanClick(Scene& scene, Button& button);
};

}  // namespace engine
