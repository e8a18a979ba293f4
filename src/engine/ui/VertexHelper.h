// The geometry a graphic can build for itself: vertices with a position (in units of its
// rectangle, relative to the pivot), a colour and texture coordinates (v growing up), and
// an index list of three per triangle. A rebuild clears it and keeps its room.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

class VertexHelper {
public:
    std::vector<UIVertex> vertices;
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        triangles.clear();
    }
    int GetCurrentVertCount() const { return static_cast<int>(vertices.size()); }
    int GetTriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void AddVert(Vector3 position, Color color, Vector2 uv) { vertices.push_back({position, color, uv}); }
    void AddTriangle(int a, int b, int c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
};

}  // namespace engine
