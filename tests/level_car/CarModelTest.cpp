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

// Seen from the driving view (the camera's numbers as the camera keeps them), with the car
// at its driving place.
TEST_F(CarModelTest, FromTheDrivingViewTheCarStandsInTheLowerThirdAndTheRoadAheadShows) {
    engine::GameObject* cameraObject = host.GetScene().CreateGameObject("Camera");
    const CameraCtrl* camera = cameraObject->AddComponent<CameraCtrl>();
    const Vector3 eye = camera->m_SourcePos;
    const float pitch = camera->m_SourceRote.x * 3.14159265f / 180.0f;
    const float halfFov = camera->m_SourceFov * 0.5f * 3.14159265f / 180.0f;
    // Where a point straight ahead of the camera shows, from the top of the screen (0) to
    // its bottom (1).
    auto screenY = [&](float x, float y) {
        const float below = std::atan2(eye.y - y, x - eye.x) - pitch;
        return 0.5f + 0.5f * std::tan(below) / std::tan(halfFov);
    };
    for (const CarTable& car : Cars()) {
        SCOPED_TRACE(car.id);
        const CarDesign* d = FindCarDesign(car.id);
        ASSERT_NE(d, nullptr);
        engine::GameObject* go = host.GetScene().Instantiate(CarTemplates::Build(car.id));
        ASSERT_NE(go, nullptr);
        go->GetTransform().SetPosition({CarEntity::kDrivePosX, 0.0f, 0.0f});
        const std::vector<Vector3> vertices = ModelVertices(*go);
        float nose = -1e9f, rear = 1e9f;
        for (const Vector3& v : vertices) {
            nose = std::max(nose, v.x);
            rear = std::min(rear, v.x);
        }
        // The road in the car's lane from half a metre past its nose is above the car on
        // the screen: nothing of the car covers it.
        float carTop = 1.0f;
        for (const Vector3& v : vertices) carTop = std::min(carTop, screenY(v.x, v.y));
        EXPECT_LT(screenY(nose + 0.5f, 0.0f), carTop) << "the car hides the road half a metre past its nose";
        // Where it stands on the road (its rear tyres) is in the lower third.
        EXPECT_GT(screenY(rear + d->axles.front().radius, 0.0f), 2.0f / 3.0f);
        host.GetScene().Destroy(go);
    }
}

}  // namespace
}  // namespace CarGame::car_test
