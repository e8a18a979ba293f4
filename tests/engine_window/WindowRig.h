// A small window for the window host's tests (SDL's offscreen driver: no X server
// needed), a renderer that clears and records its calls, a probe that records the
// application notifications, and helpers that push SDL events as the system would.
#pragma once

#include <gtest/gtest.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/host/SdlHost.h"
#include "engine/render/IFrameRenderer.h"

namespace wintest {

// Clears to blue with the top quarter red, so a picture shows which way up it was read.
class BandRenderer : public engine::IFrameRenderer {
public:
    bool failInit = false;
    int renders = 0;
    int lastWidth = 0;
    int lastHeight = 0;

    bool Init(std::string& error) override {
        if (failInit) error = "needs something this context lacks";
        return !failInit;
    }
    void Render(engine::Scene&, int width, int height) override {
        ++renders;
        lastWidth = width;
        lastHeight = height;
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, height - height / 4, width, height / 4);  // GL's origin is the bottom-left
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

class AppProbe : public engine::Component {
public:
    std::vector<std::string> log;
    void OnApplicationFocus(bool hasFocus) override { log.push_back(hasFocus ? "focus" : "unfocus"); }
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

inline engine::SdlHostConfig SmallWindow(int w = 200, int h = 300) {
    engine::SdlHostConfig c;
    c.title = "engine_window test";
    c.windowWidth = w;
    c.windowHeight = h;
    c.paced = false;
    c.sound = false;
    return c;
}

inline void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline SDL_Event WindowEvent(engine::SdlHost& host, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(host.GetWindow());
    e.window.event = static_cast<Uint8>(id);
    return e;
}

inline SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event Key(bool down, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    return e;
}

inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    return e;
}

inline SDL_Event Wheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

}  // namespace wintest

// Opens the host or skips the test, saying why (a machine without EGL or GL).
#define OPEN_OR_SKIP(host)                                                            \
    do {                                                                              \
        std::string openError_;                                                       \
        if (!(host).Open(openError_)) GTEST_SKIP() << "no window here: " << openError_; \
    } while (false)
