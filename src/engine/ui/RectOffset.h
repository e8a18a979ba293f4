// Insets from the four edges of a rectangle, in the rectangle's own units: a layout
// group's padding, a clip's padding, a scroll list's padding.
#pragma once

namespace engine {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
