/*
 * Converts points between world, viewport and screen space. HalfExtentsAt gives the size of the
 * view at a distance, and both WorldToViewport and ViewportToWorld scale by it, which keeps them
 * inverse to each other.
 */
#include "engine/render/CameraMath.h"

#include <cmath>
#include <numbers>

namespace engine {

void CameraMath::HalfExtentsAt(const CameraView& view, float distance, float& halfWidth, float& halfHeight) {
    if (view.orthographic) {
        halfHeight = view.orthographicSize;
    } else {
        const float halfFov = view.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f;
        // With a 60 degree field of view at distance 10 this is 10 x tan(30°), about 5.77. A
        // negative distance gives negative extents.
        halfHeight = distance * std::tan(halfFov);
    }
    halfWidth = halfHeight * view.aspect;
}

Vector3 CameraMath::WorldToViewport(const CameraView& view, const Vector3& world) {
    const Vector3 local = view.rotation.Inverse() * (world - view.position);
    float halfW = 0.0f;
    float halfH = 0.0f;
    // A point in the camera's own plane has no perspective image; keep the division finite.
    float depth = local.z;
    // Keeps the sign, and changes only the divisor; the z returned is still the true local.z.
    if (!view.orthographic && std::fabs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
    HalfExtentsAt(view, depth, halfW, halfH);
    if (halfW == 0.0f || halfH == 0.0f) return {0.5f, 0.5f, local.z};
    // Behind a perspective camera the extents are negative, so x and y come out mirrored; callers
    // must check z before using them.
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 CameraMath::ViewportToWorld(const CameraView& view, const Vector3& viewport) {
    float halfW = 0.0f;
    float halfH = 0.0f;
    HalfExtentsAt(view, viewport.z, halfW, halfH);
    // Maps 0..1 to -1..1 around the centre: x = 0.75 becomes 0.5, halfway to the right edge.
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z};
    return view.position + view.rotation * local;
}

Vector3 CameraMath::ScreenToViewport(const Vector3& screen, float width, float height) {
    return {width > 0.0f ? screen.x / width : 0.0f, height > 0.0f ? screen.y / height : 0.0f, screen.z};
}

Vector3 CameraMath::ViewportToScreen(const Vector3& viewport, float width, float height) {
    return {viewport.x * width, viewport.y * height, viewport.z};
}

Ray CameraMath::ViewportToRay(const CameraView& view, const Vector3& viewport) {
    const Vector3 onNear = ViewportToWorld(view, {viewport.x, viewport.y, view.nearClip});
    // Orthographic rays are parallel; only their origins differ.
    if (view.orthographic) return {onNear, (view.rotation * Vector3::Forward()).Normalized()};
    // Through the point one unit out, so a zero near plane still gives a direction.
    const Vector3 oneOut = ViewportToWorld(view, {viewport.x, viewport.y, 1.0f});
    return {onNear, (oneOut - view.position).Normalized()};
}

}  // namespace engine
