// An axis-aligned rectangle: a minimum corner and a size (y grows upward in UI space).
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;  // minimum corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // The rectangle spanned by two corners in any order.
    static constexpr Rect FromCorners(Vector2 a, Vector2 b) {
        float minX = a.x < b.x ? a.x : b.x;
        float minY = a.y < b.y ? a.y : b.y;
        float maxX = a.x < b.x ? b.x : a.x;
        float maxY = a.y < b.y ? b.y : a.y;
        return {minX, minY, maxX - minX, maxY - minY};
    }

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // A collapsed rectangle (zero scale, zero size) covers nothing, not even its edge.
    constexpr bool IsEmpty() const { return !(width > 0.0f) || !(height > 0.0f); }
    // Edges count as inside, so a point on a shared border hits the topmost of the two.
    constexpr bool Contains(Vector2 p) const {
        return !IsEmpty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
