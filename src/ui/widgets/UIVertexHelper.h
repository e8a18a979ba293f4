// The geometry a shaped image draws: vertices with position (in the rectangle's
// pivot-relative units), colour and texture coordinates, and an index list of three per
// triangle. Shaped images fill one when asked for their mesh; a renderer or a test reads it.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"

namespace CarGame {

struct UIVertex {
    engine::Vector3 position;
    engine::Color color;
    engine::Vector2 uv;
};

// The outer texture rectangle of a sprite, (uMin, vMin, uMax, vMax) with v growing up.
struct UIUvRect {
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;

    // All zero without a sprite or without a texture size.
    static UIUvRect OuterOf(const engine::Sprite* sprite);
};

class UIVertexHelper {
public:
    std::vector<UIVertex> vertices;
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        triangles.clear();
    }
    int GetCurrentVertCount() const { return static_cast<int>(vertices.size()); }
    int GetTriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void AddVert(engine::Vector3 position, engine::Color color, engine::Vector2 uv) {
        vertices.push_back({position, color, uv});
    }
    void AddTriangle(int a, int b, int c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
};

}  // namespace CarGame
