// A camera as plain scene data: lens, what it clears to, draw order, which layers it
// sees and where it draws (the screen, or a render texture such as a preview). The
// renderer reads cameras; the conversions between screen, viewport and world work
// without one, from the scene's screen size or the target texture's size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// The part of the target a camera draws into, as fractions from the bottom-left corner.
struct CameraViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public Component {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                  // cameras draw in increasing depth
    uint32_t cullingMask = kEverything;  // bit n: objects on layer n are drawn
    // Draws into this texture instead of the screen (shared: a preview image shows it).
    std::shared_ptr<Texture> targetTexture;
    // Where in the target it draws (the whole of it by default); the renderer honours it.
    CameraViewportRect rect;

    // Size of what the camera draws into: the target texture, else the scene's screen.
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    float GetAspect() const;
    bool DrawsLayer(int layer) const;
    static uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

    // The camera's current pose and lens for the pure projection functions.
    CameraView GetView() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // screen z: distance in front
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Every active, enabled camera of the scene in draw order (depth, then creation).
    static void GetAllCameras(const Scene& scene, std::vector<Camera*>& out);
};

}  // namespace engine
