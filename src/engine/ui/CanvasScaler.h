// Sizes a root canvas for the screen: a fixed factor, or a factor that fits a reference
// resolution to the current screen (read from the scene's Screen on every query).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

enum class ScaleMode {
    ConstantPixelSize,    // canvas units are scaleFactor pixels
    ScaleWithScreenSize,  // the reference resolution is fitted to the screen
};

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width and height ratios, by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference area stays visible
    Shrink,              // the larger ratio: the reference area fills the screen
};

class CanvasScaler : public Component {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1024.0f, 2048.0f};

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    Vector2 referenceResolution = kDefaultReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 fits the width, 1 the height; the blend is taken on a logarithmic scale so that
    // 0.5 gives the geometric mean of the two ratios.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // Canvas units to pixels for a screen of that size; always positive (a degenerate
    // setting falls back to 1).
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // The same for the scene's current screen.
    float GetScaleFactor() const;
};

}  // namespace engine
