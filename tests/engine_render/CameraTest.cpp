// Camera projections: known images of known points, world -> screen -> world round trips
// for both projections, and a camera drawing into a render texture of its own size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

Camera* MakeCamera(Scene& scene, const Vector3& pos, const Vector3& euler) {
    GameObject* o = scene.CreateGameObject("Camera");
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
}

}  // namespace

TEST(CameraMath, KnownPointsLandWhereTheLensPutsThem) {
    // Looking along +z from the origin: with a 90-degree vertical view the half height at
    // depth 10 is 10, and a 2:1 target makes the half width 20.
    CameraView persp;
    persp.fieldOfView = 90.0f;
    persp.aspect = 2.0f;
    ExpectNear(CameraMath::ViewportToScreen(CameraMath::WorldToViewport(persp, {0, 0, 10}), 200, 100),
               {100, 50, 10}, 1e-3f, "centre");
    ExpectNear(CameraMath::ViewportToScreen(CameraMath::WorldToViewport(persp, {10, 10, 10}), 200, 100),
               {150, 100, 10}, 1e-3f, "upper right");
    ExpectNear(CameraMath::WorldToViewport(persp, {-20, -5, 10}), {0.0f, 0.25f, 10}, 1e-4f, "left edge");
    // A point behind the camera keeps a negative depth, so callers can tell.
    EXPECT_LT(CameraMath::WorldToViewport(persp, {0, 0, -3}).z, 0.0f);

    // Orthographic: the image does not shrink with distance.
    CameraView ortho;
    ortho.orthographic = true;
    ortho.orthographicSize = 5.0f;
    ortho.aspect = 0.5f;
    ExpectNear(CameraMath::WorldToViewport(ortho, {2.5f, 5, 3}), {1, 1, 3}, 1e-4f, "ortho corner near");
    ExpectNear(CameraMath::WorldToViewport(ortho, {2.5f, 5, 300}), {1, 1, 300}, 1e-4f, "ortho corner far");

    // A turned camera: yaw 90 degrees looks along +x, so +x is in front and -z to its right.
    CameraView turned = persp;
    turned.rotation = Quaternion::Euler(0, 90, 0);
    ExpectNear(CameraMath::WorldToViewport(turned, {10, 0, 0}), {0.5f, 0.5f, 10}, 1e-4f, "turned centre");
    EXPECT_GT(CameraMath::WorldToViewport(turned, {10, 0, -5}).x, 0.5f);
}

TEST(Camera, WorldScreenWorldRoundTripsForBothProjections) {
    Scene scene;
    scene.GetScreen().SetSize(1080, 2340);
    Camera* cam = MakeCamera(scene, {1.7f, 2.429f, 4.47f}, {19.77f, 227.0f, -4.0f});
    cam->fieldOfView = 35.0f;
    const Vector3 forward = cam->GetTransform().GetRotation() * Vector3::Forward();
    const Vector3 right = cam->GetTransform().GetRotation() * Vector3::Right();
    const Vector3 up = cam->GetTransform().GetRotation() * Vector3::Up();
    const Vector3 origin = cam->GetTransform().GetPosition();
    std::vector<Vector3> points;
    for (float d : {0.5f, 4.0f, 60.0f})
        for (float sx : {-0.3f, 0.0f, 0.2f})
            for (float sy : {-0.25f, 0.1f})
                points.push_back(origin + forward * d + right * (sx * d) + up * (sy * d));

    for (bool orthographic : {false, true}) {
        cam->orthographic = orthographic;
        cam->orthographicSize = 11.09f;
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        for (const Vector3& p : points) {
            const Vector3 screen = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f, "world -> screen -> world");
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 0.05f,
                       "screen again");
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f,
                       "viewport round trip");
        }
        // The screen's centre at depth d is straight ahead.
        ExpectNear(cam->ScreenToWorldPoint({540, 1170, 7}), origin + forward * 7.0f, 1e-3f, "centre ahead");
        // The ray through a screen point passes through the world point it shows.
        const Vector3 target = points[3];
        const Vector3 screen = cam->WorldToScreenPoint(target);
        const Ray ray = cam->ScreenPointToRay(screen);
        const float along = Vector3::Dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), target, 2e-3f, "ray through the point");
    }
}

TEST(Camera, RenderTextureTargetSetsTheSizeAndAspect) {
    Scene scene;
    scene.GetScreen().SetSize(1080, 2340);
    Camera* cam = MakeCamera(scene, {0, 1, -5}, {10, 0, 0});
    EXPECT_EQ(cam->GetPixelWidth(), 1080);
    EXPECT_FLOAT_EQ(cam->GetAspect(), 1080.0f / 2340.0f);

    auto rt = std::make_shared<Texture>();
    rt->name = "preview";
    rt->width = 1024;
    rt->height = 640;
    rt->isRenderTexture = true;
    rt->depthBits = 8;
    cam->targetTexture = rt;
    EXPECT_EQ(cam->GetPixelWidth(), 1024);
    EXPECT_EQ(cam->GetPixelHeight(), 640);
    EXPECT_FLOAT_EQ(cam->GetAspect(), 1.6f);

    const Vector3 ahead =
        cam->GetTransform().GetPosition() + cam->GetTransform().GetRotation() * Vector3{0, 0, 6};
    ExpectNear(cam->WorldToScreenPoint(ahead), {512, 320, 6}, 1e-2f, "centre of the texture");
    for (const Vector3& screen : {Vector3{0, 0, 2}, Vector3{1024, 640, 9}, Vector3{100, 500, 30}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 0.05f,
                   "texture round trip");

    // A texture of no size cannot be drawn into; the screen is used instead.
    rt->width = 0;
    EXPECT_EQ(cam->GetPixelWidth(), 1080);
}

TEST(Camera, LayersAndDrawOrder) {
    Scene scene;
    Camera* main = MakeCamera(scene, {}, {});
    Camera* ui = MakeCamera(scene, {}, {});
    Camera* preview = MakeCamera(scene, {}, {});
    Camera* off = MakeCamera(scene, {}, {});
    main->depth = 0;
    ui->depth = 10;
    preview->depth = -1;
    off->SetEnabled(false);
    ui->cullingMask = Camera::LayerBit(5);
    EXPECT_TRUE(ui->DrawsLayer(5));
    EXPECT_FALSE(ui->DrawsLayer(0));
    EXPECT_FALSE(ui->DrawsLayer(40));
    EXPECT_TRUE(main->DrawsLayer(31));

    std::vector<Camera*> order;
    Camera::GetAllCameras(scene, order);
    EXPECT_EQ(order, (std::vector<Camera*>{preview, main, ui}));
    ui->GetGameObject().SetActive(false);
    Camera::GetAllCameras(scene, order);
    EXPECT_EQ(order, (std::vector<Camera*>{preview, main}));
}
