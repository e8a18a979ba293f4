/*
 * Builds each primitive as a new mesh from a few shared helpers. Flat faces go through AddQuad and
 * subdivided ground pieces through AddGrid, while the cylinder and the wedge's triangular sides
 * place their vertices directly. The helpers append, reading the current vertex count as their
 * base index before adding anything, so several calls can fill one mesh. Vertices are shared only
 * within a flat face or along the smooth cylinder side; edges between faces get separate vertices
 * so that each keeps its own normal.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The three lists grow together here, which keeps one normal and one uv for each vertex.
void AddVertex(Mesh& m, const Vector3& p, const Vector3& n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
}

void AddTriangle(Mesh& m, int a, int b, int c) {
    m.triangles.push_back(a);
    m.triangles.push_back(b);
    m.triangles.push_back(c);
}

// A rectangle facing `normal`; `up` is its upward direction seen from the front, and its
// right is Cross(normal, up) (left-handed: what a viewer facing -normal sees as right).
void AddQuad(Mesh& m, const Vector3& center, const Vector3& normal, const Vector3& up, float halfRight,
             float halfUp) {
    const Vector3 n = normal.Normalized();
    const Vector3 v = up.Normalized() * halfUp;
    // up must not be parallel to normal, or the cross product vanishes and the rectangle has no
    // width.
    const Vector3 u = Vector3::Cross(n, up.Normalized()).Normalized() * halfRight;
    const int base = m.GetVertexCount();
    AddVertex(m, center - u - v, n, {0.0f, 0.0f});  // bottom-left
    AddVertex(m, center - u + v, n, {0.0f, 1.0f});  // top-left
    AddVertex(m, center + u + v, n, {1.0f, 1.0f});  // top-right
    AddVertex(m, center + u - v, n, {1.0f, 0.0f});  // bottom-right
    // Bottom-left, top-left, top-right is clockwise from the front, so Cross(2v, 2u + 2v) points
    // along n. The second triangle shares the diagonal and winds the same way.
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
}

// A grid over x in [-sizeX/2, sizeX/2] and z in [-sizeZ/2, sizeZ/2] at y = 0, facing +y.
// uvAt maps the cell fractions (fx along x, fz along z) to a texture coordinate.
template <class UvFn>
void AddGrid(Mesh& m, float sizeX, float sizeZ, int segX, int segZ, UvFn uvAt) {
    // At least one cell each way, which also keeps the divisions below away from zero.
    segX = std::max(segX, 1);
    segZ = std::max(segZ, 1);
    const int base = m.GetVertexCount();
    // The bounds are inclusive because n cells need n + 1 lines of vertices: 2 by 1 cells make 3 *
    // 2 = 6 vertices.
    for (int iz = 0; iz <= segZ; ++iz)
        for (int ix = 0; ix <= segX; ++ix) {
            const float fx = static_cast<float>(ix) / static_cast<float>(segX);
            const float fz = static_cast<float>(iz) / static_cast<float>(segZ);
            AddVertex(m, {(fx - 0.5f) * sizeX, 0.0f, (fz - 0.5f) * sizeZ}, Vector3::Up(), uvAt(fx, fz));
        }
    const int row = segX + 1;
    for (int iz = 0; iz < segZ; ++iz)
        for (int ix = 0; ix < segX; ++ix) {
            // For 2 by 1 cells a row is 3 vertices, so the first cell has corners 0, 1, 3 and 4
            // and yields (0, 3, 4) and (0, 4, 1). Going along z before x is what makes the faces
            // point to +y.
            const int p00 = base + iz * row + ix;
            const int p10 = p00 + 1;
            const int p01 = p00 + row;
            const int p11 = p01 + 1;
            AddTriangle(m, p00, p01, p11);
            AddTriangle(m, p00, p11, p10);
        }
}

std::shared_ptr<Mesh> Named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Cube(const Vector3& size) {
    auto m = Named("Cube");
    const Vector3 h = size * 0.5f;
    // The last two arguments are half extents along Cross(normal, up) and along up, so they change
    // with the face: the x faces span z and y, the y faces span x and z, and the z faces span x
    // and y.
    AddQuad(*m, {h.x, 0, 0}, Vector3::Right(), Vector3::Up(), h.z, h.y);
    AddQuad(*m, {-h.x, 0, 0}, -Vector3::Right(), Vector3::Up(), h.z, h.y);
    AddQuad(*m, {0, h.y, 0}, Vector3::Up(), Vector3::Forward(), h.x, h.z);
    AddQuad(*m, {0, -h.y, 0}, -Vector3::Up(), Vector3::Forward(), h.x, h.z);
    AddQuad(*m, {0, 0, h.z}, Vector3::Forward(), Vector3::Up(), h.x, h.y);
    AddQuad(*m, {0, 0, -h.z}, -Vector3::Forward(), Vector3::Up(), h.x, h.y);
    return m;
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    auto m = Named("Quad");
    AddQuad(*m, Vector3::Zero(), -Vector3::Forward(), Vector3::Up(), width * 0.5f, height * 0.5f);
    return m;
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float sizeX, float sizeZ, int segmentsX, int segmentsZ) {
    auto m = Named("Plane");
    AddGrid(*m, sizeX, sizeZ, segmentsX, segmentsZ, [](float fx, float fz) { return Vector2{fx, fz}; });
    return m;
}

std::shared_ptr<Mesh> MeshPrimitives::RoadStrip(float length, float width, int segments,
                                                float uvRepeatLength) {
    auto m = Named("RoadStrip");
    // A zero or negative repeat length falls back to 1, so the division below is always by a
    // positive number.
    const float repeat = uvRepeatLength > 0.0f ? uvRepeatLength : 1.0f;
    AddGrid(*m, length, width, segments, 1, [length, repeat](float fx, float fz) {
        // A strip 20 long with a repeat of 5 runs v from 0 to 4, which relies on the texture being
        // set to wrap.
        return Vector2{fz, fx * length / repeat};
    });
    return m;
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    auto m = Named("Cylinder");
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // Side: pairs (bottom, top) around the axis, the first pair repeated at the seam.
    const int side = m->GetVertexCount();
    for (int i = 0; i <= segments; ++i) {
        // The modulo brings the last pair back to angle 0 exactly, so its positions equal the
        // first pair's and the seam has no gap, while u still reaches 1. With 16 segments that
        // makes 17 pairs.
        const float a = step * static_cast<float>(i % segments);
        const Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(*m, dir * radius + Vector3{0, -h, 0}, dir, {u, 0.0f});
        AddVertex(*m, dir * radius + Vector3{0, h, 0}, dir, {u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        const int b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // b and t are the bottom and top of neighbouring pairs; going up first and then around
        // winds the side to face outwards.
        AddTriangle(*m, b0, t0, t1);
        AddTriangle(*m, b0, t1, b1);
    }
    // Caps: a centre and its own ring, so the cap normals stay flat.
    for (int cap = 0; cap < 2; ++cap) {
        const bool top = cap == 0;
        const Vector3 n = top ? Vector3::Up() : -Vector3::Up();
        const float y = top ? h : -h;
        const int center = m->GetVertexCount();
        AddVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float a = step * static_cast<float>(i);
            const float c = std::cos(a), s = std::sin(a);
            // Cosine and sine run from -1 to 1, so halving and shifting them fits the cap's circle
            // into the 0..1 texture square.
            AddVertex(*m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) {
            const int r0 = center + 1 + i;
            // The ring has no doubled vertex, so the last slice wraps: with 16 segments, i = 15
            // joins ring vertex 15 to ring vertex 0.
            const int r1 = center + 1 + (i + 1) % segments;
            // The same angular order looks reversed from above and below, so each cap needs its
            // own winding to face outwards.
            if (top)
                AddTriangle(*m, center, r1, r0);
            else
                AddTriangle(*m, center, r0, r1);
        }
    }
    return m;
}

std::shared_ptr<Mesh> MeshPrimitives::Wedge(const Vector3& size) {
    auto m = Named("Wedge");
    const Vector3 h = size * 0.5f;
    AddQuad(*m, {0, -h.y, 0}, -Vector3::Up(), Vector3::Forward(), h.x, h.z);  // bottom
    AddQuad(*m, {h.x, 0, 0}, Vector3::Right(), Vector3::Up(), h.z, h.y);      // back
    // The slope's centre is the origin, and its half height is half the diagonal: a size of 3 by 4
    // gives a length of 5, so 2.5 each way reaches exactly from the low edge to the high one. The
    // normal is slopeUp turned by 90 degrees, towards -x and up.
    const Vector3 slopeUp = Vector3{size.x, size.y, 0.0f};                    // bottom -x to top +x
    const Vector3 slopeNormal = Vector3{-size.y, size.x, 0.0f};
    AddQuad(*m, Vector3::Zero(), slopeNormal, slopeUp, h.z, slopeUp.Magnitude() * 0.5f);
    // Sides: the triangle (low front, low back, high back) in the planes z = +/-h.z.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? h.z : -h.z;
        const Vector3 n{0.0f, 0.0f, side == 0 ? 1.0f : -1.0f};
        const int base = m->GetVertexCount();
        AddVertex(*m, {-h.x, -h.y, z}, n, {0.0f, 0.0f});
        AddVertex(*m, {h.x, -h.y, z}, n, {1.0f, 0.0f});
        AddVertex(*m, {h.x, h.y, z}, n, {1.0f, 1.0f});
        // Both sides list the same corners, so the one at -z swaps its last two indices to face
        // outwards.
        if (side == 0)
            AddTriangle(*m, base, base + 1, base + 2);
        else
            AddTriangle(*m, base, base + 2, base + 1);
    }
    return m;
}

}  // namespace engine
