// Conversions between screen points and world points for a camera given by its
// parameters, so a camera component (and a test) can use them without a renderer.
//
// The camera looks along rotation * (0, 0, 1) with rotation * (0, 1, 0) up and
// rotation * (1, 0, 0) to the right of the screen, and fills the whole screen. Screen
// points are pixels with the origin at the bottom-left; their z is the distance in front
// of the camera, along its view axis, in world units.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct CameraParams {
    bool orthographic = false;
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;      // perspective: the vertical angle, degrees
    float orthographicSize = 5.0f;  // orthographic: half the view's height, world units
    float nearClipPlane = 0.3f;
    float aspect = 0.0f;  // width / height; 0 or less: the screen's
};

struct ScreenRay {
    Vector3 origin;     // on the near plane
    Vector3 direction;  // unit length
};

// The world point at screenPoint.z in front of the camera under the screen point.
Vector3 ScreenToWorld(const CameraParams& camera, Vector2 screenSize, Vector3 screenPoint);
// The screen point of a world point; z is its distance in front of the camera (negative
// behind it, where x and y mean nothing).
Vector3 WorldToScreen(const CameraParams& camera, Vector2 screenSize, Vector3 worldPoint);
// The ray from the near plane through the screen point.
ScreenRay ScreenPointToRay(const CameraParams& camera, Vector2 screenSize, Vector2 screenPoint);

}  // namespace engine
