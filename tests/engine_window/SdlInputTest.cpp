// SDL's input as the game sees it: the mouse as one finger, touch screens as fingers,
// keys reported as keys and nothing more, typed text while it is wanted, clicks reaching
// UI buttons and the wheel reaching the scroll view under the mouse — all in the UI's bottom-left pixels, scaled from window coordinates.
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine_ui/UiTestHelpers.h"
#include "engine_window/WindowRig.h"

using namespace engine;

namespace {

constexpr int kW = 200;
constexpr int kH = 300;

// A window with an event system and a canvas of screen pixels.
struct InputRig {
    SdlHost host{wintest::SmallWindow(kW, kH)};
    std::unique_ptr<EventSystem> events;
    GameObject* canvas = nullptr;

    bool Open(std::string& error) {
        if (!host.Open(error)) return false;
        events = std::make_unique<EventSystem>(host.GetScene());
        host.GetScene().SetService<EventSystem>(events.get());
        canvas = uitest::MakeCanvas(host.GetScene(), "Canvas", 0);
        host.RunFrame();  // lays the canvas out; drains the window's own opening events
        return true;
    }
    ~InputRig() {
        if (events != nullptr) host.GetScene().SetService<EventSystem>(nullptr);
    }
    Input& In() { return host.GetInput(); }
    // A button at (x, y) of the canvas, w x h, counting its clicks.
    Button* AddButton(const std::string& name, float x, float y, float w, float h, int& clicks) {
        Button* b = uitest::MakeImage(host.GetScene(), canvas, name, x, y, w, h)->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        host.RunFrame();
        return b;
    }
};

}  // namespace

TEST(SdlInput, TheMouseIsOneFingerWithExactDeltasInBottomLeftPixels) {
    InputRig r;
    OPEN_OR_SKIP(r);
    ASSERT_EQ(r.host.GetScene().GetScreen().GetHeight(), kH);  // no density scaling on this driver
    wintest::Push(wintest::MouseButton(true, 50, 100));
    r.host.RunFrame();
    ASSERT_EQ(r.In().GetTouchCount(), 1);
    Touch t = r.In().GetTouch(0);
    EXPECT_EQ(t.fingerId, Input::kMouseFingerId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vector2{50, kH - 100}));

    wintest::Push(wintest::MouseMotion(70, 90));
    r.host.RunFrame();
    t = r.In().GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vector2{20, 10}));  // down the window is up the screen

    r.host.RunFrame();
    EXPECT_EQ(r.In().GetTouch(0).phase, TouchPhase::Stationary);
    wintest::Push(wintest::MouseButton(false, 70, 90));
    r.host.RunFrame();
    EXPECT_EQ(r.In().GetTouch(0).phase, TouchPhase::Ended);
    r.host.RunFrame();
    EXPECT_EQ(r.In().GetTouchCount(), 0);
}

TEST(SdlInput, TouchScreenFingersGetSmallIdsAndPixelPositions) {
    InputRig r;
    OPEN_OR_SKIP(r);
    wintest::Push(wintest::Finger(SDL_FINGERDOWN, 900001, 0.25f, 0.75f));
    wintest::Push(wintest::Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // The mouse SDL makes up from a touch is not a second finger.
    wintest::Push(wintest::MouseButton(true, 50, 225, SDL_TOUCH_MOUSEID));
    r.host.RunFrame();
    ASSERT_EQ(r.In().GetTouchCount(), 2);
    EXPECT_EQ(r.In().GetTouch(0).fingerId, 0);
    EXPECT_EQ(r.In().GetTouch(0).position, (Vector2{50, 75}));
    EXPECT_EQ(r.In().GetTouch(1).fingerId, 1);
    EXPECT_EQ(r.In().GetTouch(1).position, (Vector2{100, 150}));

    wintest::Push(wintest::Finger(SDL_FINGERMOTION, 900001, 0.30f, 0.75f));
    wintest::Push(wintest::Finger(SDL_FINGERMOTION, 5555, 0.9f, 0.9f));  // never went down: ignored
    r.host.RunFrame();
    ASSERT_EQ(r.In().GetTouchCount(), 2);
    EXPECT_EQ(r.In().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(r.In().GetTouch(0).deltaPosition.x, 10.0f, 1e-3f);
    EXPECT_EQ(r.In().GetTouch(1).phase, TouchPhase::Stationary);

    wintest::Push(wintest::Finger(SDL_FINGERUP, 900001, 0.30f, 0.75f));
    r.host.RunFrame();
    EXPECT_EQ(r.In().GetTouch(0).phase, TouchPhase::Ended);
    r.host.RunFrame();
    // A new finger takes the freed id.
    wintest::Push(wintest::Finger(SDL_FINGERDOWN, 31337, 0.1f, 0.1f));
    r.host.RunFrame();
    ASSERT_EQ(r.In().GetTouchCount(), 2);
    EXPECT_EQ(r.In().GetTouch(1).fingerId, 0);
}

// Keys are only reported: what they do (steering, pausing) is the game's to decide, so
// none of them moves a finger or presses a button here.
TEST(SdlInput, KeysAreReportedAsKeysAndDoNothingElse) {
    InputRig r;
    OPEN_OR_SKIP(r);
    int clicks = 0;
    r.AddButton("PauseBtn", 0, 250, 50, 50, clicks);
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const Case& c : {Case{SDLK_RIGHT, KeyCode::Right}, Case{SDLK_LEFT, KeyCode::Left},
                          Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_KP_ENTER, KeyCode::Enter},
                          Case{SDLK_DELETE, KeyCode::Delete}, Case{SDLK_PAGEUP, KeyCode::PageUp},
                          Case{SDLK_PAGEDOWN, KeyCode::PageDown}, Case{SDLK_HOME, KeyCode::Home},
                          Case{SDLK_END, KeyCode::End}, Case{SDLK_RSHIFT, KeyCode::Shift},
                          Case{SDLK_LCTRL, KeyCode::Ctrl}, Case{SDLK_d, KeyCode::D}}) {
        SCOPED_TRACE(std::string(KeyCodeName(c.key)));
        wintest::Push(wintest::Key(true, c.sdl));
        r.host.RunFrame();
        EXPECT_TRUE(r.In().GetKeyDown(c.key));
        wintest::Push(wintest::Key(true, c.sdl, 1));  // a repeat is no new press
        r.host.RunFrame();
        EXPECT_TRUE(r.In().GetKey(c.key));
        EXPECT_FALSE(r.In().GetKeyDown(c.key));
        EXPECT_EQ(r.In().GetTouchCount(), 0);
        wintest::Push(wintest::Key(false, c.sdl));
        r.host.RunFrame();
        EXPECT_TRUE(r.In().GetKeyUp(c.key));
    }
    EXPECT_EQ(clicks, 0);
}

// SDL's text input is on exactly while something wants text, and its text arrives in
// order with the key presses of the same frame.
TEST(SdlInput, TypedTextArrivesOnlyWhileTextIsWanted) {
    InputRig r;
    OPEN_OR_SKIP(r);
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        return e;
    };
    EXPECT_FALSE(SDL_IsTextInputActive());
    wintest::Push(text("x"));
    r.host.RunFrame();
    EXPECT_TRUE(r.In().GetKeyboardEvents().empty());

    r.In().SetTextInputWanted(true);
    r.host.RunFrame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    wintest::Push(text("\xC3\xA9"));  // "é", as a layout composes it
    wintest::Push(wintest::Key(true, SDLK_BACKSPACE));
    wintest::Push(text("a"));
    r.host.RunFrame();
    const std::vector<InputEvent>& events = r.In().GetKeyboardEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].GetText(), "\xC3\xA9");
    EXPECT_EQ(events[1].key, KeyCode::Backspace);
    EXPECT_EQ(events[2].GetText(), "a");

    r.In().SetTextInputWanted(false);
    r.host.RunFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(SdlInput, AClickReachesTheButtonUnderIt) {
    InputRig r;
    OPEN_OR_SKIP(r);
    int clicks = 0;
    r.AddButton("OkBtn", 50, 100, 100, 100, clicks);  // screen x 50..150, y 100..200
    // Window coordinates: y 300 - 150 = 150 is the button's middle.
    wintest::Push(wintest::MouseButton(true, 100, 150));
    wintest::Push(wintest::MouseButton(false, 100, 150));
    for (int i = 0; i < 3; ++i) r.host.RunFrame();
    EXPECT_EQ(clicks, 1);
    // A press beside it clicks nothing.
    wintest::Push(wintest::MouseButton(true, 10, 10));
    wintest::Push(wintest::MouseButton(false, 10, 10));
    for (int i = 0; i < 3; ++i) r.host.RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST(SdlInput, TheWheelScrollsTheScrollViewUnderTheMouse) {
    InputRig r;
    OPEN_OR_SKIP(r);
    Scene& scene = r.host.GetScene();
    GameObject* view = uitest::MakeImage(scene, r.canvas, "View", 0, 0, 200, 150);  // lower half
    GameObject* c = scene.CreateGameObject("Content", &view->GetTransform());
    auto* content = c->AddComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    r.host.RunFrame();

    // Over the view: a turn toward the player shows what is further down.
    wintest::Push(wintest::MouseMotion(100, 250));
    wintest::Push(wintest::Wheel(0, -2));
    r.host.RunFrame();
    EXPECT_EQ(r.In().GetMouseScrollDelta(), (Vector2{0, -2}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2 * SdlInput::kWheelPixels);

    // Above it: nothing scrolls.
    wintest::Push(wintest::MouseMotion(100, 50));
    wintest::Push(wintest::Wheel(0, -2));
    r.host.RunFrame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2 * SdlInput::kWheelPixels);
}

// A dense display: window coordinates are half the drawable pixels the UI uses.
TEST(SdlInput, WindowCoordinatesAreScaledToDrawablePixels) {
    HeadlessHost host({.screenWidth = 400, .screenHeight = 600});
    SdlInput sdl(host.GetScene(), host.GetInput());
    sdl.SetWindowSize(200, 300);
    EXPECT_EQ(sdl.WindowToScreen(20, 30), (Vector2{40, 540}));
    sdl.Handle(wintest::MouseButton(true, 20, 30));
    host.RunFrame();
    ASSERT_EQ(host.GetInput().GetTouchCount(), 1);
    EXPECT_EQ(host.GetInput().GetTouch(0).position, (Vector2{40, 540}));
    // Touch positions are shares of the window, so they need no scaling of their own.
    sdl.Handle(wintest::Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
    host.RunFrame();
    ASSERT_EQ(host.GetInput().GetTouchCount(), 2);
    EXPECT_EQ(host.GetInput().GetTouch(1).position, (Vector2{200, 450}));
}
