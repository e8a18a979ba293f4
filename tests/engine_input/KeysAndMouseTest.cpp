// Keys and mouse buttons: down for one frame, held while pressed, up for one frame, and
// a press and release in the same frame still shows the key held for a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"

using namespace engine;

namespace {

// "D" down this frame, "H" held, "U" up this frame, "-" none, for one key.
std::string KeyState(const Input& in, KeyCode k) {
    std::string s;
    if (in.GetKeyDown(k)) s += 'D';
    if (in.GetKey(k)) s += 'H';
    if (in.GetKeyUp(k)) s += 'U';
    return s.empty() ? "-" : s;
}

std::string ButtonState(const Input& in, int b) {
    std::string s;
    if (in.GetMouseButtonDown(b)) s += 'D';
    if (in.GetMouseButton(b)) s += 'H';
    if (in.GetMouseButtonUp(b)) s += 'U';
    return s.empty() ? "-" : s;
}

}  // namespace

TEST(Keys, DownHeldUpAcrossFrames) {
    HeadlessHost host;
    Input& input = host.GetInput();
    InputScript script;
    script.KeyDown(1, KeyCode::Left).KeyUp(4, KeyCode::Left);
    script.KeyDown(2, KeyCode::Space).KeyDown(3, KeyCode::Space);  // a repeat while held is no new press
    // Pressed and released between two frames: down one frame, up the next.
    script.KeyDown(2, KeyCode::Enter).KeyUp(2, KeyCode::Enter);
    // Released and pressed again between two frames: the new press waits one frame.
    script.KeyDown(1, KeyCode::A).KeyUp(3, KeyCode::A).KeyDown(3, KeyCode::A);
    input.AddSource(&script);

    std::vector<std::string> left, space, enter, a;
    for (int f = 0; f < 6; ++f) {
        host.RunFrame();
        left.push_back(KeyState(input, KeyCode::Left));
        space.push_back(KeyState(input, KeyCode::Space));
        enter.push_back(KeyState(input, KeyCode::Enter));
        a.push_back(KeyState(input, KeyCode::A));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"-", "DH", "H", "H", "U", "-"}));
    EXPECT_EQ(space, (std::vector<std::string>{"-", "-", "DH", "H", "H", "H"}));
    EXPECT_EQ(enter, (std::vector<std::string>{"-", "-", "DH", "U", "-", "-"}));
    EXPECT_EQ(a, (std::vector<std::string>{"-", "DH", "H", "U", "DH", "H"}));
    EXPECT_FALSE(input.GetKey(KeyCode::None));
    EXPECT_FALSE(input.GetKey(KeyCode::Count));
    input.RemoveSource(&script);
}

TEST(Keys, NamesReadAsScriptsWriteThem) {
    EXPECT_EQ(KeyCodeFromName("Left"), KeyCode::Left);
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("q"), KeyCode::Q);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Digit7);
    EXPECT_EQ(KeyCodeFromName("Digit0"), KeyCode::Digit0);
    EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName("F13"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
    for (int k = 1; k < kKeyCodeCount; ++k)
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k));
}

TEST(Mouse, ButtonsPositionAndWheel) {
    HeadlessHost host;
    Input& input = host.GetInput();
    InputScript script;
    script.MouseMove(0, {10, 20});
    script.MouseDown(1, 1, {30, 40}).MouseUp(1, 1, {30, 40});
    script.Wheel(2, {0, 1}).Wheel(2, {0, 2});
    input.AddSource(&script);

    host.RunFrame();
    EXPECT_EQ(input.GetMousePosition(), (Vector2{10, 20}));
    EXPECT_EQ(ButtonState(input, 1), "-");
    host.RunFrame();
    EXPECT_EQ(ButtonState(input, 1), "DH");
    EXPECT_EQ(input.GetMousePosition(), (Vector2{30, 40}));
    EXPECT_EQ(ButtonState(input, 0), "-");
    host.RunFrame();
    EXPECT_EQ(ButtonState(input, 1), "U");
    EXPECT_EQ(input.GetMouseScrollDelta(), (Vector2{0, 3}));
    host.RunFrame();
    EXPECT_EQ(input.GetMouseScrollDelta(), Vector2{});
    EXPECT_FALSE(input.GetMouseButton(3));
    EXPECT_FALSE(input.GetMouseButtonDown(-1));
    input.RemoveSource(&script);
}
