#include "ui/widgets/UIVertexHelper.h"

#include "engine/render/Texture.h"

namespace CarGame {

UIUvRect UIUvRect::OuterOf(const engine::Sprite* sprite) {
    if (sprite == nullptr || sprite->texture == nullptr || sprite->texture->width <= 0 ||
        sprite->texture->height <= 0)
        return {};
    const float w = static_cast<float>(sprite->texture->width);
    const float h = static_cast<float>(sprite->texture->height);
    // Sprite rectangles count rows from the top; texture coordinates from the bottom.
    return {static_cast<float>(sprite->x) / w, 1.0f - static_cast<float>(sprite->y + sprite->height) / h,
            static_cast<float>(sprite->x + sprite->width) / w, 1.0f - static_cast<float>(sprite->y) / h};
}

}  // namespace CarGame
