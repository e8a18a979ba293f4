// A whole texture (often a render texture, such as a camera's preview) drawn over the
// object's rectangle through a UV window.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // null draws the colour alone
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
