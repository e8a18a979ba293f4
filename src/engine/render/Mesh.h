// Triangle geometry as plain data: positions, normals, texture coordinates and the index
// list, three indices per triangle. Front faces wind clockwise seen from outside, so
// Cross(b - a, c - a) of a triangle (a, b, c) points out of the surface. Meshes are shared
// (shared_ptr) by every filter that shows them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<int> triangles;

    int GetVertexCount() const { return static_cast<int>(vertices.size()); }
    int GetTriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void Clear();

    // True when the index list is whole triangles of existing vertices and the normal and
    // uv lists are empty or one per vertex; otherwise false and why.
    bool IsValid(std::string* why = nullptr) const;
    // Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
    void RecalculateNormals();
    // Corners of the box holding every vertex (both zero for an empty mesh).
    void GetBounds(Vector3& min, Vector3& max) const;
    // Appends other's geometry placed by a scale, then a rotation, then an offset, so
    // objects can be built from several primitives in one mesh.
    void Append(const Mesh& other, const Vector3& offset = Vector3::Zero(),
                const Quaternion& rotation = Quaternion::Identity(), const Vector3& scale = Vector3::One());
};

}  // namespace engine
