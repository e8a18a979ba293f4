// Built-in meshes: valid index lists, normals that agree with the winding, closed solids
// whose signed volume comes out positive and right (so every face points outwards), and
// the mesh helpers that build on them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"

using namespace engine;

namespace {

// Judges meshes by their geometry instead of comparing vertex lists. The cross product of two
// triangle edges points to the side the winding faces and is twice the triangle's area long; the
// area sums and the comparison with stored normals both build on it. The argument t is an offset
// into the index list, so callers step by 3. These helpers index vertices without bounds checks,
// so a mesh with doubtful indices must pass IsValid before it reaches them.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    const Vector3& a = m.vertices[m.triangles[t]];
    const Vector3& b = m.vertices[m.triangles[t + 1]];
    const Vector3& c = m.vertices[m.triangles[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

// Divergence theorem: positive exactly when the faces wind outwards.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6, and the
    // parts outside the solid cancel. For the 2 x 3 x 4 cube, each x face gives 12 * 1 / 3 = 4, so
    // that pair gives 8, and so does each other pair: 24 in all. On an open mesh the result would
    // depend on where the origin lies.
    float v = 0.0f;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3& a = m.vertices[m.triangles[t]];
        const Vector3& b = m.vertices[m.triangles[t + 1]];
        const Vector3& c = m.vertices[m.triangles[t + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
    }
    return v;
}

// Sum of the triangle areas with their normals projected on dir.
float ProjectedArea(const Mesh& m, const Vector3& dir) {
    float area = 0.0f;
    // Triangles facing against dir count as negative, so a closed solid sums to zero while a flat
    // piece facing dir gives its full area. dir must have unit length.
    for (size_t t = 0; t < m.triangles.size(); t += 3) area += Vector3::Dot(FaceNormal(m, t), dir) * 0.5f;
    return area;
}

// A failed ASSERT leaves only this helper; the calling test goes on with its next line.
void ExpectNormalsAgreeWithWinding(const Mesh& m, float minDot) {
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 face = FaceNormal(m, t).Normalized();
        // A triangle without area has no direction, so the dot products below would mean nothing.
        // The limit on the cross product corresponds to an area of 5e-7.
        ASSERT_GT(FaceNormal(m, t).Magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
        for (int k = 0; k < 3; ++k) {
            const Vector3& n = m.normals[m.triangles[t + k]];
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
            EXPECT_GT(Vector3::Dot(face, n), minDot) << m.name << " triangle " << t / 3 << " corner " << k;
        }
    }
}

// make is a function so that each mesh is built inside the loop, where SCOPED_TRACE already names
// the case if something fails.
struct SolidCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;
    Vector3 boundsMin, boundsMax;
    float minNormalDot;  // a faceted cylinder's smooth side normals lean off the flat faces
};

}  // namespace

TEST(MeshPrimitives, ClosedSolidsFaceOutwardsAndHaveTheirVolume) {
    constexpr int kSegments = 12;
    // Area of a regular polygon, n / 2 * r^2 * sin(2 pi / n), with r = 0.5. For 12 segments that
    // is 0.5 * 12 * 0.25 * 0.5 = 0.75, so the cylinder of height 2 holds 1.5, less than the 1.571
    // of a round one.
    const float polygonArea =
        0.5f * kSegments * 0.25f * std::sin(2.0f * std::numbers::pi_v<float> / kSegments);
    // With 12 segments a side normal leans at most 15 degrees off its flat face, and cos 15 =
    // 0.966 clears the 0.95 limit; 9 segments would give cos 20 = 0.940 and fail. The wedge is
    // half of its 4 x 1 x 2 box, so its volume is 4.
    const SolidCase cases[] = {
        {"cube",
         [] {
             return MeshPrimitives::Cube({2, 3, 4});
         },
         24.0f,
         {-1, -1.5f, -2},
         {1, 1.5f, 2},
         0.99f},
        {"cylinder",
         [] { return MeshPrimitives::Cylinder(0.5f, 2.0f, kSegments); },
         polygonArea * 2.0f,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         0.95f},
        {"wedge",
         [] {
             return MeshPrimitives::Wedge({4, 1, 2});
         },
         4.0f,
         {-2, -0.5f, -1},
         {2, 0.5f, 1},
         0.99f},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        std::string why;
        ASSERT_TRUE(mesh->IsValid(&why)) << why;
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        ExpectNormalsAgreeWithWinding(*mesh, c.minNormalDot);
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, 1e-3f);
        // Closed: the faces' areas cancel seen from any direction.
        for (const Vector3& dir : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
            EXPECT_NEAR(ProjectedArea(*mesh, dir), 0.0f, 1e-3f);
        Vector3 lo, hi;
        mesh->GetBounds(lo, hi);
        // The cylinder reaches the full 0.5 in both x and z because 12 is a multiple of 4, which
        // puts corners on both axes. A segment count such as 10 would fall short on one of them.
        EXPECT_EQ(lo, c.boundsMin);
        EXPECT_EQ(hi, c.boundsMax);
        for (const Vector2& uv : mesh->uv) {
            EXPECT_GE(uv.x, -1e-6f);
            EXPECT_LE(uv.x, 1.0f + 1e-6f);
            EXPECT_GE(uv.y, -1e-6f);
            EXPECT_LE(uv.y, 1.0f + 1e-6f);
        }
    }
}

TEST(MeshPrimitives, WedgeRisesTowardsPlusX) {
    const auto wedge = MeshPrimitives::Wedge({4, 1, 2});
    // The sloped face is the only one whose normal leans towards -x and up.
    int sloped = 0;
    for (size_t t = 0; t < wedge->triangles.size(); t += 3) {
        const Vector3 n = FaceNormal(*wedge, t).Normalized();
        // The slope climbs 1 over a run of 4, so its normal is (-1, 4, 0) / sqrt(17), about
        // (-0.24, 0.97, 0), well past both limits. It is one rectangle, hence two triangles.
        if (n.x < -0.1f && n.y > 0.1f) ++sloped;
    }
    EXPECT_EQ(sloped, 2);
    for (const Vector3& v : wedge->vertices) {
        if (v.x < 0.0f) {
            EXPECT_FLOAT_EQ(v.y, -0.5f) << "the low end has no height";
        }
    }
}

TEST(MeshPrimitives, FlatPiecesFaceTheirWayAndTile) {
    const auto quad = MeshPrimitives::Quad(2, 3);
    ASSERT_TRUE(quad->IsValid());
    ExpectNormalsAgreeWithWinding(*quad, 0.99f);
    // The signed sum also checks the side: wound the other way, the 2 x 3 quad would give -6.
    EXPECT_NEAR(ProjectedArea(*quad, -Vector3::Forward()), 6.0f, 1e-4f);  // faces -z, towards the camera

    const auto plane = MeshPrimitives::Plane(10, 4, 5, 2);
    ASSERT_TRUE(plane->IsValid());
    // Cells share their corners, so 5 x 2 cells need 6 x 3 vertices, and each cell is split into
    // two triangles.
    EXPECT_EQ(plane->GetVertexCount(), 6 * 3);
    EXPECT_EQ(plane->GetTriangleCount(), 5 * 2 * 2);
    ExpectNormalsAgreeWithWinding(*plane, 0.99f);
    EXPECT_NEAR(ProjectedArea(*plane, Vector3::Up()), 40.0f, 1e-3f);

    // A road strip 12 long with its texture repeating every 3 units: u across, v along.
    const auto road = MeshPrimitives::RoadStrip(12, 4, 4, 3);
    ASSERT_TRUE(road->IsValid());
    ExpectNormalsAgreeWithWinding(*road, 0.99f);
    EXPECT_NEAR(ProjectedArea(*road, Vector3::Up()), 48.0f, 1e-3f);
    for (int i = 0; i < road->GetVertexCount(); ++i) {
        const Vector3& p = road->vertices[static_cast<size_t>(i)];
        const Vector2& uv = road->uv[static_cast<size_t>(i)];
        // z runs from -2 to 2 across the width, giving u from 0 to 1. x runs from -6 to 6, giving
        // v from 0 to 4, so v passes 1 where the solids' coordinates do not.
        EXPECT_NEAR(uv.x, (p.z + 2.0f) / 4.0f, 1e-5f);
        EXPECT_NEAR(uv.y, (p.x + 6.0f) / 3.0f, 1e-5f);
    }
}

TEST(Mesh, RecalculatedNormalsMatchTheAuthoredOnes) {
    auto cube = MeshPrimitives::Cube();
    // The copy must be taken before the clear. The comparison works because the cube has 24
    // vertices, each face with its own corners; with 8 shared corners the recalculated normals
    // would blend neighbouring faces.
    const std::vector<Vector3> authored = cube->normals;
    cube->normals.clear();
    cube->RecalculateNormals();
    ASSERT_EQ(cube->normals.size(), authored.size());
    for (size_t i = 0; i < authored.size(); ++i) {
        EXPECT_NEAR(cube->normals[i].x, authored[i].x, 1e-5f);
        EXPECT_NEAR(cube->normals[i].y, authored[i].y, 1e-5f);
        EXPECT_NEAR(cube->normals[i].z, authored[i].z, 1e-5f);
    }
}

TEST(Mesh, AppendPlacesPiecesAndKeepsThemFacingOut) {
    // A body and a mirrored wheel-like block: the mirror must not turn the faces inwards.
    Mesh car;
    car.Append(*MeshPrimitives::Cube({2, 1, 1}));
    // The scale's product is -0.5, so it mirrors the block and would reverse its winding if Append
    // copied the indices in their old order.
    car.Append(*MeshPrimitives::Cube(), {0, -1, 0}, Quaternion::Euler(0, 90, 0), {-1, 0.5f, 1});
    std::string why;
    ASSERT_TRUE(car.IsValid(&why)) << why;
    EXPECT_EQ(car.GetVertexCount(), 48);
    // A block left inside out would count as negative and give 2.0 - 0.5 = 1.5.
    EXPECT_NEAR(SignedVolume(car), 2.0f + 0.5f, 1e-4f);
    ExpectNormalsAgreeWithWinding(car, 0.99f);
    Vector3 lo, hi;
    car.GetBounds(lo, hi);
    // The block is centred at y = -1 and is 0.5 high, so it ends at -1.25. In x it reaches only
    // 0.5, so the body's 1.0 sets the upper bound.
    EXPECT_NEAR(lo.y, -1.25f, 1e-5f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
}

TEST(Mesh, IsValidNamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> breakIt;
        const char* expect;
    };
    // Each case breaks one thing in a fresh quad. GetVertexCount() is the smallest index out of
    // range, so the second case tests the exact boundary.
    const Case cases[] = {
        {"partial triangle", [](Mesh& m) { m.triangles.pop_back(); }, "multiple of 3"},
        {"index past the end", [](Mesh& m) { m.triangles[4] = m.GetVertexCount(); }, "index 4"},
        {"negative index", [](Mesh& m) { m.triangles[0] = -1; }, "index 0"},
        {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normal count"},
        {"uv long", [](Mesh& m) { m.uv.push_back({}); }, "uv count"},
    };
    for (const Case& c : cases) {
        auto mesh = MeshPrimitives::Quad();
        c.breakIt(*mesh);
        std::string why;
        EXPECT_FALSE(mesh->IsValid(&why)) << c.name;
        // Only a fragment is matched, so the rest of the message may be reworded freely.
        EXPECT_NE(why.find(c.expect), std::string::npos) << c.name << ": " << why;
    }
    // No indices is still a multiple of 3, and the empty normal and uv lists match zero vertices.
    Mesh empty;
    EXPECT_TRUE(empty.IsValid());
}
