// Screen-to-world conversion for orthographic and perspective cameras, checked at points
// worked out by hand, through rotated cameras, and back again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/ScreenMath.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST(ScreenMath, OrthographicCameraMapsTheScreenOntoItsView) {
    CameraParams cam;
    cam.orthographic = true;
    cam.orthographicSize = 5.0f;  // the view is 10 high; on a 1000 x 500 screen, 20 wide
    cam.position = {1.0f, 2.0f, -10.0f};
    const Vector2 screen{1000, 500};
    struct Case {
        Vector3 screenPoint;
        Vector3 world;
    };
    const Case cases[] = {
        {{500, 250, 0}, {1, 2, -10}},   // centre
        {{0, 0, 0}, {-9, -3, -10}},     // bottom-left corner
        {{1000, 500, 4}, {11, 7, -6}},  // top-right, 4 in front
        {{750, 125, 10}, {6, -0.5f, 0}},
    };
    for (const Case& c : cases) ExpectNear(ScreenToWorld(cam, screen, c.screenPoint), c.world);

    // An explicit aspect overrides the screen's.
    cam.aspect = 1.0f;
    ExpectNear(ScreenToWorld(cam, screen, {1000, 250, 0}), {6, 2, -10});
}

TEST(ScreenMath, PerspectiveCameraWidensWithDepth) {
    CameraParams cam;
    cam.fieldOfView = 90.0f;  // half height = depth
    const Vector2 screen{1600, 800};
    struct Case {
        Vector3 screenPoint;
        Vector3 world;
    };
    const Case cases[] = {
        {{800, 400, 10}, {0, 0, 10}},    // centre, 10 ahead
        {{1600, 400, 10}, {20, 0, 10}},  // right edge: aspect 2
        {{800, 800, 10}, {0, 10, 10}},   // top edge
        {{0, 0, 5}, {-10, -5, 5}},       // bottom-left, 5 ahead
        {{1200, 600, 2}, {2, 1, 2}},
    };
    for (const Case& c : cases) ExpectNear(ScreenToWorld(cam, screen, c.screenPoint), c.world);

    // 60 degrees: half height at depth 3 is 3 tan 30.
    cam.fieldOfView = 60.0f;
    ExpectNear(ScreenToWorld(cam, {800, 800}, {800, 800, 3}),
               {3 * std::tan(0.5235988f), 3 * std::tan(0.5235988f), 3});
}

TEST(ScreenMath, TheDrivingCameraLooksDownTheRoad) {
    // The driving view: behind the car, looking along +x and tilted down.
    CameraParams cam;
    cam.fieldOfView = 70.0f;
    cam.position = {-3.6f, 2.0f, 0.0f};
    cam.rotation = Quaternion::Euler(23.21f, 90.0f, 0.0f);
    const Vector2 screen{1080, 2340};

    const Vector3 ahead = ScreenToWorld(cam, screen, {540, 1170, 10});
    const float pitch = 23.21f * 3.14159265f / 180.0f;
    ExpectNear(ahead, {-3.6f + 10 * std::cos(pitch), 2.0f - 10 * std::sin(pitch), 0.0f});
    // The right of the screen is the road's negative z, so a finger moving right steers that way.
    EXPECT_LT(ScreenToWorld(cam, screen, {1080, 1170, 10}).z, -1.0f);
    EXPECT_GT(ScreenToWorld(cam, screen, {0, 1170, 10}).z, 1.0f);

    // Every point comes back to where it started.
    for (Vector3 p :
         {Vector3{0, 0, 1}, Vector3{1080, 2340, 50}, Vector3{123, 2000, 7.5f}, Vector3{540, 10, 0.5f}}) {
        Vector3 back = WorldToScreen(cam, screen, ScreenToWorld(cam, screen, p));
        ExpectNear(back, p, 0.05f);
    }
}

TEST(ScreenMath, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    CameraParams cam;
    cam.fieldOfView = 60.0f;
    cam.nearClipPlane = 0.5f;
    cam.position = {0, 1, 0};
    cam.rotation = Quaternion::Euler(10.0f, 30.0f, 0.0f);
    const Vector2 screen{800, 600};
    const Vector2 point{200, 450};

    ScreenRay ray = ScreenPointToRay(cam, screen, point);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    ExpectNear(ray.origin, ScreenToWorld(cam, screen, {point.x, point.y, 0.5f}));
    // A point deeper along the same screen point lies on the ray.
    Vector3 far = ScreenToWorld(cam, screen, {point.x, point.y, 20});
    Vector3 toFar = (far - ray.origin).Normalized();
    ExpectNear(toFar, ray.direction, 1e-4f);

    // Orthographic rays all point along the view axis.
    cam.orthographic = true;
    ScreenRay flat = ScreenPointToRay(cam, screen, point);
    ExpectNear(flat.direction, cam.rotation * Vector3::Forward(), 1e-5f);
    ExpectNear(WorldToScreen(cam, screen, flat.origin), {point.x, point.y, 0.5f}, 0.01f);
}

TEST(ScreenMath, DegenerateInputGivesFiniteAnswers) {
    CameraParams cam;
    cam.orthographic = true;
    cam.orthographicSize = 0.0f;
    Vector3 s = WorldToScreen(cam, {0, 0}, {1, 1, 1});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    cam.orthographic = false;
    s = WorldToScreen(cam, {100, 100}, {1, 1, 0});  // on the camera's plane
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    Vector3 w = ScreenToWorld(cam, {0, -5}, {10, 10, 1});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}
