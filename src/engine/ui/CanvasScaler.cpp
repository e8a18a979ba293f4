/*
 * Turns a screen size into one pixels-per-unit factor, either fixed or fitted to the reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    float factor = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        factor = scaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screenWidth > 0.0f &&
               screenHeight > 0.0f) {
        float rw = screenWidth / referenceResolution.x;
        float rh = screenHeight / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                float logW = std::log2(rw);
                float logH = std::log2(rh);
                // A 2048 by 2048 screen against a 1024 by 2048 reference gives ratios 2 and 1, so
                // logs 1 and 0; a match of 0.5 yields 2 to the power 0.5, about 1.41.
                factor = std::exp2(logW + (logH - logW) * match);
                break;
            }
            case ScreenMatchMode::Expand:
                factor = std::min(rw, rh);
                break;
            case ScreenMatchMode::Shrink:
                factor = std::max(rw, rh);
                break;
        }
    }
    // Catches a zero, negative or non-finite scaleFactor, which the constant mode takes over
    // unchecked, so callers can divide by the result.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

float CanvasScaler::GetScaleFactor() const {
    Screen& screen = GetScene().GetScreen();
    return ScaleFactorFor(static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight()));
}

}  // namespace engine
