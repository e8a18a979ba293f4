/*
 * Converts between pixels and world points by way of camera space. A pixel becomes a share of the
 * view from -1 to 1, is scaled by half the view's extent at its depth, then is rotated and moved
 * by the camera's pose; WorldToScreen undoes those steps in reverse order. ScreenPointToRay takes
 * its origin from ScreenToWorld.
 */
#include "engine/input/ScreenMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kMinDepth = 1e-6f;

// At least one pixel each way, so the divisions by size and by height below never meet zero.
Vector2 SafeSize(Vector2 s) {
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float AspectOf(const CameraParams& c, Vector2 size) {
    return c.aspect > 0.0f ? c.aspect : size.x / size.y;
}

// Half the view's height at that depth.
float HalfHeight(const CameraParams& c, float depth) {
    if (c.orthographic) return std::max(c.orthographicSize, kMinDepth);
    // The view widens in proportion to depth: 60 degrees at depth 10 gives tan(30°) * 10, about
    // 5.77. The clamp keeps the half angle under 90 degrees, where the tangent has no value.
    return std::tan(std::clamp(c.fieldOfView, 0.01f, 179.0f) * 0.5f * kDegToRad) * depth;
}

}  // namespace

Vector3 ScreenToWorld(const CameraParams& camera, Vector2 screenSize, Vector3 screenPoint) {
    const Vector2 size = SafeSize(screenSize);
    const float nx = screenPoint.x / size.x * 2.0f - 1.0f;
    const float ny = screenPoint.y / size.y * 2.0f - 1.0f;
    const float halfH = HalfHeight(camera, screenPoint.z);
    const float halfW = halfH * AspectOf(camera, size);
    const Vector3 local{nx * halfW, ny * halfH, screenPoint.z};
    return camera.position + camera.rotation * local;
}

Vector3 WorldToScreen(const CameraParams& camera, Vector2 screenSize, Vector3 worldPoint) {
    const Vector2 size = SafeSize(screenSize);
    const Vector3 local = camera.rotation.Inverse() * (worldPoint - camera.position);
    float depth = local.z;
    // A point level with the camera would divide by a zero half height. The sign is kept, and the
    // returned z is still the unclamped distance.
    if (!camera.orthographic && std::fabs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
    const float halfH = HalfHeight(camera, depth);
    const float halfW = halfH * AspectOf(camera, size);
    const float nx = local.x / halfW;
    const float ny = local.y / halfH;
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z};
}

ScreenRay ScreenPointToRay(const CameraParams& camera, Vector2 screenSize, Vector2 screenPoint) {
    const float nearPlane = std::max(camera.nearClipPlane, kMinDepth);
    ScreenRay ray;
    ray.origin = ScreenToWorld(camera, screenSize, {screenPoint.x, screenPoint.y, nearPlane});
    // Orthographic rays are all parallel to the view axis; perspective rays spread from the
    // camera's position.
    ray.direction = camera.orthographic ? camera.rotation * Vector3::Forward()
                                        : (ray.origin - camera.position).Normalized();
    return ray;
}

}  // namespace engine
