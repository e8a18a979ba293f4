// Named sprites cut from one shared picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteAtlas {
    std::string name;  // the address's last segment
    std::shared_ptr<Texture> texture;
    std::vector<Sprite> sprites;  // each shares texture

    // The sprite of that name, or null; valid while the atlas lives.
    const Sprite* FindSprite(std::string_view spriteName) const {
        for (const Sprite& s : sprites)
            if (s.name == spriteName) return &s;
        return nullptr;
    }
};

}  // namespace engine
