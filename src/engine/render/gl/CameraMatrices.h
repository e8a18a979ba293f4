// The matrices both renderers need: a camera's view and projection, and where an
// object's local space lands in the world (the 3D scene, and UI canvases that stand in
// the world).
#pragma once

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/gl/Matrix4.h"

namespace engine {

struct CameraMatrices {
    Vector3 position;
    Matrix4 view;
    Matrix4 viewProj;
};

// Through every parent.
inline Matrix4 WorldMatrixOf(const Transform& t) {
    const Matrix4 local = Matrix4::TRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
    return t.GetParent() != nullptr ? WorldMatrixOf(*t.GetParent()) * local : local;
}

// For a viewport of that width over height.
inline CameraMatrices CameraMatricesOf(const Camera& camera, float aspect) {
    const float nearClip = std::max(camera.nearClipPlane, 1e-4f);
    const float farClip = std::max(camera.farClipPlane, nearClip + 1e-3f);
    const Matrix4 proj =
        camera.orthographic
            ? Matrix4::Orthographic(camera.orthographicSize * aspect, camera.orthographicSize, nearClip, farClip)
            : Matrix4::Perspective(camera.fieldOfView, aspect, nearClip, farClip);
    const Transform& t = camera.GetTransform();
    CameraMatrices m;
    m.position = t.GetPosition();
    m.view = Matrix4::View(m.position, t.GetRotation());
    m.viewProj = proj * m.view;
    return m;
}

}  // namespace engine
