/*
 * Clamps each window side to at least 1, then tests the shape against both limits in 64-bit
 * integers, so the products cannot overflow, and crops at most one side.
 */
#include "engine/core/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace engine {

ScreenArea FitScreen(int windowWidth, int windowHeight) {
    const std::int64_t w = std::max(windowWidth, 1);
    const std::int64_t h = std::max(windowHeight, 1);
    // Compared as cross products so that a window of exactly a limit's shape is whole.
    if (w * kWidestShapeH > h * kWidestShapeW) {
        // Rounded to the nearest pixel: a 1920 by 1080 window gives (3240 + 2) / 4 = 810 wide,
        // starting at x = 555.
        const int cw = static_cast<int>(
            std::max<std::int64_t>(1, (h * kWidestShapeW + kWidestShapeH / 2) / kWidestShapeH));
        return {static_cast<int>((w - cw) / 2), 0, cw, static_cast<int>(h)};
    }
    if (w * kNarrowestShapeH < h * kNarrowestShapeW) {
        const int ch = static_cast<int>(
            std::max<std::int64_t>(1, (w * kNarrowestShapeH + kNarrowestShapeW / 2) / kNarrowestShapeW));
        return {0, static_cast<int>((h - ch) / 2), static_cast<int>(w), ch};
    }
    return {0, 0, static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace engine
