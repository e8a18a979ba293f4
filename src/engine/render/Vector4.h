// Four-component float vector: shader vector properties and colours as a renderer reads them.
#pragma once

#include "engine/core/Color.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr Vector4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    constexpr Color ToColor() const { return {x, y, z, w}; }
};

}  // namespace engine
