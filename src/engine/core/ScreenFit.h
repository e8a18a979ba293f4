// Which part of a window the game is drawn in. The game is laid out for shapes from
// 9 : 21 (the narrowest) to 3 : 4 (the widest); a window of such a shape is the game's
// screen whole. A wider window (every landscape one) gets a centred column of the widest
// shape at its full height, a narrower one a centred band of the narrowest shape at its
// full width; the rest of the window is the host's to fill.
#pragma once

namespace engine {

// A rectangle of window pixels, from the window's bottom-left corner.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && py >= static_cast<float>(y) &&
               px <= static_cast<float>(x + width) && py <= static_cast<float>(y + height);
    }
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The shapes the game is laid out for, as width : height.
inline constexpr int kWidestShapeW = 3;
inline constexpr int kWidestShapeH = 4;
inline constexpr int kNarrowestShapeW = 9;
inline constexpr int kNarrowestShapeH = 21;

// The game's part of a window of that size (each side at least 1).
ScreenArea FitScreen(int windowWidth, int windowHeight);

}  // namespace engine
