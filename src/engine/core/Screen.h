// The screen (window or virtual screen of a headless run) in pixels.
//
// A window of a shape the game is not laid out for shows the game in a part of itself:
// SetWindowSize fits the screen into the window (ScreenFit), and the screen's size is
// then that part's; the window's size and where the screen sits in it are kept beside it
// for the host's drawing and pointer mapping.
#pragma once

#include "engine/core/ScreenFit.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;

    int GetWidth() const { return m_Area.width; }
    int GetHeight() const { return m_Area.height; }
    // The screen fills a window of that size, whatever its shape.
    void SetSize(int width, int height) {
        m_Area = {0, 0, width > 0 ? width : 1, height > 0 ? height : 1};
        m_WindowWidth = m_Area.width;
        m_WindowHeight = m_Area.height;
    }
    // The screen is the part of a window of that size the game is drawn in.
    void SetWindowSize(int width, int height) {
        m_WindowWidth = width > 0 ? width : 1;
        m_WindowHeight = height > 0 ? height : 1;
        m_Area = FitScreen(m_WindowWidth, m_WindowHeight);
    }
    int GetWindowWidth() const { return m_WindowWidth; }
    int GetWindowHeight() const { return m_WindowHeight; }
    // Where the screen lies in the window, window pixels from the bottom-left.
    const ScreenArea& GetArea() const { return m_Area; }
    bool FillsWindow() const { return m_Area.width == m_WindowWidth && m_Area.height == m_WindowHeight; }

private:
    ScreenArea m_Area{0, 0, kDefaultWidth, kDefaultHeight};
    int m_WindowWidth = kDefaultWidth;
    int m_WindowHeight = kDefaultHeight;
};

}  // namespace engine
