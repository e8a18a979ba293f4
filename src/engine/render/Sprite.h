// A named rectangle of a texture (a whole picture, or one cell of an atlas).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Vector4.h"

namespace engine {

struct Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixel rectangle inside the texture (origin top-left).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Vector2 pivot{0.5f, 0.5f};
    // Nine-slice insets in pixels (x left, y bottom, z right, w top): sliced images keep
    // these edges at their size and stretch the middle.
    Vector4 border;
};

}  // namespace engine
