// The cars' models: every car of the table described once, each description one solid
// car on its wheels, the road's model built exactly from it, and, seen from the driving
// view, a car that stands low on the screen and leaves the road ahead of it in sight.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CarFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraCtrl.h"
#include "game/car/CarDesigns.h"
#include "engine/render/CameraMath.h"
#include "game/props/PropEntity.h"
#include "game/props/PropLanes.h"

namespace CarGame::car_test {
namespace {

using engine::Vector3;

struct Box {
    float x0, y0, x1, y1;
};

Box OutlineBox(const CarDesign::Piece& piece) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const CarDesign::Point& p : piece.outline)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

// The world position of every vertex the car's model draws (its effect quads aside).
std::vector<Vector3> ModelVertices(engine::GameObject& car, int* triangles = nullptr) {
    std::vector<Vector3> out;
    std::vector<engine::MeshFilter*> filters;
    car.GetComponentsInChildren<engine::MeshFilter>(filters, true);
    for (const engine::MeshFilter* f : filters) {
        const engine::Transform* t = &f->GetTransform();
        bool inModel = false;
        for (const engine::Transform* p = t; p != nullptr; p = p->GetParent())
            inModel = inModel || p->GetGameObject().GetName() == "Model";
        if (!inModel) continue;
        for (const Vector3& v : f->sharedMesh->vertices) out.push_back(t->TransformPoint(v));
        if (triangles != nullptr) *triangles += f->sharedMesh->GetTriangleCount();
    }
    return out;
}

class CarModelTest : public CarFixture {
protected:
    const std::vector<CarTable>& Cars() { return *StoreDataMgr::Instance()->CarTableList(); }
};

TEST_F(CarModelTest, EveryDescriptionIsOneSolidCarOnItsWheelsNoWiderThanALane) {
    const float lane = PropLanes::GetPosZ(4) - PropLanes::GetPosZ(3);
    for (const CarTable& car : Cars()) {
        const CarDesign* d = FindCarDesign(car.id);
        ASSERT_NE(d, nullptr) << "car " << car.id << " has no description";
        SCOPED_TRACE(car.id);
        ASSERT_FALSE(d->pieces.empty());
        EXPECT_EQ(d->pieces.front().role, CarDesign::Role::Paint) << "the body comes first";
        EXPECT_LE(2.0f * d->HalfWidth(), lane);
        for (size_t i = 0; i < d->pieces.size(); ++i) {
            const CarDesign::Piece& piece = d->pieces[i];
            // Convex and counter-clockwise: every corner turns left.
            const size_t n = piece.outline.size();
            ASSERT_GE(n, 3u);
            for (size_t k = 0; k < n; ++k) {
                const CarDesign::Point a = piece.outline[k], b = piece.outline[(k + 1) % n],
                                       c = piece.outline[(k + 2) % n];
                EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0f)
                    << "piece " << i << " corner " << (k + 1) % n;
            }
            if (i == 0) continue;
            // No loose parts: each piece meets one before it.
            const Box b = OutlineBox(piece);
            bool meets = false;
            for (size_t j = 0; j < i; ++j) {
                const Box o = OutlineBox(d->pieces[j]);
                meets = meets || (b.x0 <= o.x1 + 1e-3f && o.x0 <= b.x1 + 1e-3f && b.y0 <= o.y1 + 1e-3f &&
                                  o.y0 <= b.y1 + 1e-3f);
            }
            EXPECT_TRUE(meets) << "piece " << i << " floats free of the car";
        }
        // Every wheel reaches into the body, under it.
        const Box body = OutlineBox(d->pieces.front());
        ASSERT_EQ(d->axles.size(), 2u);
        for (const CarDesign::Axle& a : d->axles) {
            EXPECT_GT(2.0f * a.radius, body.y0) << "the body floats over the wheel at " << a.x;
            EXPECT_GT(a.x, body.x0);
            EXPECT_LT(a.x, body.x1);
        }
    }
}

TEST_F(CarModelTest, TheRoadsCarIsBuiltFromItsDescriptionAtItsSizeWithFewTriangles) {
    for (const CarTable& car : Cars()) {
        SCOPED_TRACE(car.id);
        const CarDesign* d = FindCarDesign(car.id);
        ASSERT_NE(d, nullptr);
        engine::GameObject* go = host.GetScene().Instantiate(CarTemplates::Build(car.id));
        ASSERT_NE(go, nullptr);
        int triangles = 0;
        const std::vector<Vector3> vertices = ModelVertices(*go, &triangles);
        ASSERT_FALSE(vertices.empty());
        Vector3 lo = vertices.front(), hi = lo;
        for (const Vector3& v : vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        EXPECT_NEAR(hi.x - lo.x, d->Length(), 1e-3f);
        EXPECT_NEAR(hi.y, d->Height(), 1e-3f);
        EXPECT_NEAR(lo.y, 0.0f, 1e-3f) << "the tyres stand on the road";
        EXPECT_NEAR(hi.z - lo.z, 2.0f * d->HalfWidth(), 0.03f) << "the rims stand out a little";
        EXPECT_NEAR(hi.x, CarTemplates::kNoseAhead, 1e-3f) << "the nose just inside a prop's reach";
        EXPECT_GE(triangles, 200);
        EXPECT_LE(triangles, 2000);
        host.GetScene().Destroy(go);
    }
}

// The extent of the car's drawn model on the road, with the car at its driving place.
struct Extent {
    Vector3 lo, hi;
};
Extent ModelExtent(const std::vector<Vector3>& vertices) {
    Extent e{vertices.front(), vertices.front()};
    for (const Vector3& v : vertices) {
        e.lo = {std::min(e.lo.x, v.x), std::min(e.lo.y, v.y), std::min(e.lo.z, v.z)};
        e.hi = {std::max(e.hi.x, v.x), std::max(e.hi.y, v.y), std::max(e.hi.z, v.z)};
    }
    return e;
}

// Seen from the driving view as the camera keeps it, through the renderer's own
// projection, in a portrait (1:2) and in the widest (3:4) game shape, with the car at its
// driving place, for every car of the table. The camera's numbers and the car's place are
// the game's rules, so the whole car cannot sit in the lower third (the road under the
// car's own position shows at 64 % of the height from the top); what the models must do is
// stand low, reach down into the lower third and keep the road of their lane in sight from
// just past the nose, where every prop that the car meets is still ahead of it.
TEST_F(CarModelTest, FromTheDrivingViewTheCarStandsLowAndTheRoadOfItsLaneShowsPastItsNose) {
    engine::GameObject* cameraObject = host.GetScene().CreateGameObject("Camera");
    const CameraCtrl* camera = cameraObject->AddComponent<CameraCtrl>();
    for (float aspect : {0.5f, 0.75f}) {
        SCOPED_TRACE(aspect);
        engine::CameraView view;
        view.position = camera->m_SourcePos;
        view.rotation = engine::Quaternion::Euler(camera->m_SourceRote);
        view.fieldOfView = camera->m_SourceFov;
        view.aspect = aspect;
        // From the top of the screen (0) to its bottom (1).
        auto fromTop = [&](const Vector3& p) { return 1.0f - engine::CameraMath::WorldToViewport(view, p).y; };
        const float lowerThird = 2.0f / 3.0f;
        for (const CarTable& car : Cars()) {
            SCOPED_TRACE(car.id);
            engine::GameObject* go = host.GetScene().Instantiate(CarTemplates::Build(car.id));
            ASSERT_NE(go, nullptr);
            go->GetTransform().SetPosition({CarEntity::kDrivePosX, 0.0f, 0.0f});
            const std::vector<Vector3> vertices = ModelVertices(*go);
            ASSERT_FALSE(vertices.empty());
            const float nose = ModelExtent(vertices).hi.x;
            float top = 1.0f, bottom = 0.0f;
            for (const Vector3& v : vertices) {
                top = std::min(top, fromTop(v));
                bottom = std::max(bottom, fromTop(v));
            }
            // Nothing of the car covers its lane from 0.4 past its nose (a small prop's
            // length) onward; the car's roof is lower on the screen than that road.
            EXPECT_GT(top, fromTop({nose + 0.4f, 0.0f, 0.0f})) << "the car hides the road just past its nose";
            EXPECT_GT(top, 0.565f) << "the roof stands higher than the road over its reach";
            // It stands in the lower third: the lower part of the car is drawn there.
            EXPECT_GT(bottom, lowerThird);
            host.GetScene().Destroy(go);
        }
    }
}

// What is drawn matches what the game judges: a prop touches the car within its reach of
// the car's position (0.5, the collider), so the model's footprint lies about that circle:
// its nose a little inside the reach ahead (a prop vanishes at the nose, not in the air in
// front of it), its tail about the reach behind, and its sides within the reach and within
// a lane, so a prop in the next lane (a lane away, beyond the reach) passes clear of the
// drawn car as the judging says.
TEST_F(CarModelTest, TheModelsFootprintMatchesTheCarsReach) {
    const float reach = PropEntity::kReach;
    const float lane = PropLanes::GetPosZ(4) - PropLanes::GetPosZ(3);
    ASSERT_GT(lane, reach) << "a prop in the next lane must be out of reach";
    for (const CarTable& car : Cars()) {
        SCOPED_TRACE(car.id);
        engine::GameObject* go = host.GetScene().Instantiate(CarTemplates::Build(car.id));
        ASSERT_NE(go, nullptr);
        go->GetTransform().SetPosition({CarEntity::kDrivePosX, 0.0f, 0.0f});
        const Extent e = ModelExtent(ModelVertices(*go));
        const float ahead = e.hi.x - CarEntity::kDrivePosX;
        const float behind = CarEntity::kDrivePosX - e.lo.x;
        EXPECT_LE(ahead, reach);
        EXPECT_GE(ahead, reach - 0.15f);
        EXPECT_NEAR(behind, reach, 0.2f);
        const float halfWidth = std::max(e.hi.z, -e.lo.z);
        EXPECT_LE(halfWidth, reach);
        EXPECT_LE(2.0f * halfWidth, lane - 0.05f) << "a prop beside the car would seem to touch it";
        EXPECT_GE(2.0f * halfWidth, 0.6f * lane) << "too thin for its reach";
        host.GetScene().Destroy(go);
    }
}

}  // namespace
}  // namespace CarGame::car_test
