// Two-component float vector: screen points, UI sizes, touch deltas.
#pragma once

#include <cmath>

namespace engine {

// Plain value type whose operators work on each component separately; a default one is (0, 0).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares the floats exactly, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    // Length by Pythagoras: (3, 4) gives sqrt(9 + 16) = 5. To compare lengths only, the squared
    // sum would do.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
};

}  // namespace engine
