// Draws a sprite as a flat quad on its object: the picture, a tint, and the size the
// quad is drawn at in world units (sliced and tiled sprites stretch to it). Plain data
// the renderer reads.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
