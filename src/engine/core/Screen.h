// The screen (window or virtual screen of a headless run) in pixels.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height) {
        m_Width = width > 0 ? width : 1;
        m_Height = height > 0 ? height : 1;
    }

private:
    int m_Width = kDefaultWidth;
    int m_Height = kDefaultHeight;
};

}  // namespace engine
