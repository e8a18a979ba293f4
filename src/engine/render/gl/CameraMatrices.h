// The matrices both renderers need: a camera's view and projection, and where an
// object's local space lands in the world (the 3D scene, and UI canvases that stand in
// the world).
#pragma once

#include <algorithm>
#include <cmath>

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

// The pixels of a target of w x h that a camera's viewport rectangle covers.
struct PixelViewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};

inline PixelViewport ViewportOf(const Camera& camera, int w, int h) {
    const CameraViewportRect& r = camera.rect;
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * w)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * h)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * w)), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * h)), 0, h);
    return {x0, y0, x1 - x0, y1 - y0};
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
