// The projection math of a camera as pure functions of its pose and lens, so input
// conversion and tests need no scene and no renderer.
//
// Conventions: the camera looks along its local +z with +y up and +x right. Viewport
// points run 0..1 from the bottom-left corner; screen points are pixels from the
// bottom-left; the z of either is the distance in front of the camera along its forward
// axis (negative behind it), in world units.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Ray.h"

namespace engine {

// Everything the projection depends on.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
    float aspect = 1.0f;            // width / height
    float nearClip = 0.3f;
};

class CameraMath {
public:
    static Vector3 WorldToViewport(const CameraView& view, const Vector3& world);
    static Vector3 ViewportToWorld(const CameraView& view, const Vector3& viewport);
    // Pixels <-> viewport for a target of width x height pixels; z passes through.
    static Vector3 ScreenToViewport(const Vector3& screen, float width, float height);
    static Vector3 ViewportToScreen(const Vector3& viewport, float width, float height);
    // The ray from the near plane through a viewport point (x, y; z ignored).
    static Ray ViewportToRay(const CameraView& view, const Vector3& viewport);
    // Half the view's extent (width, height) at a distance in front of the camera.
    static void HalfExtentsAt(const CameraView& view, float distance, float& halfWidth, float& halfHeight);
};

}  // namespace engine
