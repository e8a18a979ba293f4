// The minimum, preferred and flexible sizes layout reads for an object along an axis
// (0 width, 1 height), in the object's own units.
//
// A value of an enabled LayoutElement wins; otherwise the object's layout group (its
// sizes from the last calculation of the layout pass), text and image give it: text by
// the scene's ITextMeasurer or an estimate from the font size, an image by its sprite's
// pixel size (Simple and Filled). The preferred size is never below the minimum.
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;
class Text;

class LayoutUtility {
public:
    static float GetMinSize(const GameObject& object, int axis);
    static float GetPreferredSize(const GameObject& object, int axis);
    static float GetFlexibleSize(const GameObject& object, int axis);

    // Without a measurer: half the font size per character of the longest line, and
    // fontSize x lineSpacing per line.
    static Vector2 EstimateTextSize(const Text& text);
};

}  // namespace engine
