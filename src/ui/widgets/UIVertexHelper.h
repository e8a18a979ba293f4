// The geometry a shaped image draws (the engine's vertex helper: positions in the
// rectangle's pivot-relative units, colours, texture coordinates, three indices per
// triangle), and the texture rectangle its vertices map onto.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/VertexHelper.h"

namespace CarGame {

using UIVertex = engine::UIVertex;
using UIVertexHelper = engine::VertexHelper;

// The outer texture rectangle of a sprite, (uMin, vMin, uMax, vMax) with v growing up.
struct UIUvRect {
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;

    // All zero without a sprite or without a texture size.
    static UIUvRect OuterOf(const engine::Sprite* sprite);
};

}  // namespace CarGame
