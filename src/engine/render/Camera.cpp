/*
 * Answers size, layer and projection questions about a camera from its own fields, its transform
 * and its scene. Each conversion builds a fresh CameraView with GetView and leaves the arithmetic
 * to CameraMath, with screen points passing through viewport space on the way. GetAllCameras
 * collects a scene's cameras in drawing order.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A texture with a zero dimension counts as no target, so width and height both fall back to the
// screen together.
bool HasUsableTarget(const std::shared_ptr<Texture>& t) {
    return t && t->width > 0 && t->height > 0;
}
}  // namespace

int Camera::GetPixelWidth() const {
    if (HasUsableTarget(targetTexture)) return targetTexture->width;
    return GetScene().GetScreen().GetWidth();
}

int Camera::GetPixelHeight() const {
    if (HasUsableTarget(targetTexture)) return targetTexture->height;
    return GetScene().GetScreen().GetHeight();
}

float Camera::GetAspect() const {
    const int h = GetPixelHeight();
    // A target of no height gives 1 rather than a division by zero; 1920 x 1080 gives about 1.78.
    return h > 0 ? static_cast<float>(GetPixelWidth()) / static_cast<float>(h) : 1.0f;
}

bool Camera::DrawsLayer(int layer) const {
    // LayerBit gives 0 outside 0..31, so such a layer is not drawn even under kEverything.
    return (cullingMask & LayerBit(layer)) != 0;
}

CameraView Camera::GetView() const {
    CameraView v;
    v.position = GetTransform().GetPosition();
    v.rotation = GetTransform().GetRotation();
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.aspect = GetAspect();
    // The far plane stays behind: CameraView has no field for it, and the conversions work without
    // it.
    v.nearClip = nearClipPlane;
    return v;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return CameraMath::WorldToViewport(GetView(), world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return CameraMath::ViewportToWorld(GetView(), viewport);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return CameraMath::ViewportToScreen(WorldToViewportPoint(world), static_cast<float>(GetPixelWidth()),
                                        static_cast<float>(GetPixelHeight()));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(CameraMath::ScreenToViewport(screen, static_cast<float>(GetPixelWidth()),
                                                             static_cast<float>(GetPixelHeight())));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return CameraMath::ViewportToRay(GetView(),
                                     CameraMath::ScreenToViewport(screen, static_cast<float>(GetPixelWidth()),
                                                                  static_cast<float>(GetPixelHeight())));
}

void Camera::GetAllCameras(const Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (const auto& o : scene.GetObjects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->GetComponents())
            if (c->Is<Camera>() && c->IsActiveAndEnabled()) out.push_back(static_cast<Camera*>(c.get()));
    }
    // Stability keeps cameras of equal depth in the order they were gathered, so overlapping ones
    // do not swap between frames.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace engine
