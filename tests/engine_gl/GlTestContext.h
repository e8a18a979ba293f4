// A hidden SDL window with a GL 3.3 core context for renderer tests (the offscreen video
// driver makes it without an X server), and helpers to read the frame back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/host/GlDriverLeaks.h"
#include "engine/render/gl/FrameCapture.h"

namespace engine_gl_test {

class GlContext {
public:
    GlContext(int width, int height) : m_Width(width), m_Height(height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            m_Error = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        m_Window = SDL_CreateWindow("engine_gl", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_Window == nullptr) {
            m_Error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        m_Context = SDL_GL_CreateContext(m_Window);
        if (m_Context == nullptr) {
            m_Error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
            return;
        }
        engine::KeepGlDriverLoaded();
    }
    ~GlContext() {
        if (m_Context != nullptr) SDL_GL_DeleteContext(m_Context);
        if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
        SDL_Quit();
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool Ok() const { return m_Context != nullptr; }
    const std::string& Error() const { return m_Error; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    int m_Width;
    int m_Height;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::string m_Error;
};

// A read-back frame with pixel access from the top-left corner.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    static Frame Read(int w, int h) { return {w, h, engine::FrameCapture::ReadPixels(w, h)}; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Pixel at a point given from the bottom-left corner, as UI and viewport math count.
    const uint8_t* AtBottomUp(int x, int y) const { return At(x, height - 1 - y); }
    bool Is(int x, int y, const engine::Color& c, int tolerance = 3) const {
        const uint8_t* p = At(x, y);
        const float want[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(static_cast<int>(p[i]) - static_cast<int>(std::lround(want[i] * 255.0f))) >
                tolerance)
                return false;
        return true;
    }
    // How many pixels of the rectangle [x0, x1) x [y0, y1) (top-down) match the colour.
    int Count(int x0, int y0, int x1, int y1, const engine::Color& c, int tolerance = 3) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Is(x, y, c, tolerance) ? 1 : 0;
        return n;
    }
};

inline std::string Describe(const Frame& f, int x, int y) {
    const uint8_t* p = f.At(x, y);
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p[0]) + "," +
           std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

}  // namespace engine_gl_test

// Skips (with the reason) when no GL context can be made on this machine.
#define REQUIRE_GL(ctx)                                                      \
    do {                                                                     \
        if (!(ctx).Ok()) GTEST_SKIP() << "no GL context: " << (ctx).Error(); \
    } while (0)
