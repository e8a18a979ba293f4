// A sprite (or a plain colour block without one) drawn over the object's rectangle,
// whole, nine-sliced, tiled or partly filled.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // null draws the colour alone
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // Filled: the shown share, 0 to 1 (drawn clamped)
    int fillOrigin = 0;       // Filled: the edge or corner the fill starts from
    bool fillClockwise = true;
    bool preserveAspect = false;

    float GetClampedFillAmount() const;
    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite or a
    // RectTransform).
    void SetNativeSize();
};

}  // namespace engine
