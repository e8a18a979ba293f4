/*
 * Clamps the fill share on reading, leaving fillAmount as written, and copies the sprite's pixel
 * size into the rectangle's size delta.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

float Image::GetClampedFillAmount() const {
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (sprite == nullptr || rt == nullptr) return;
    rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

}  // namespace engine
