// A string drawn inside the object's rectangle with a named font.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font asset name; the renderer resolves it (empty: its default)
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
};

}  // namespace engine
