// Measures the unwrapped size of a Text in its own units, for layout. The font module
// registers one as a scene service (scene.SetService<ITextMeasurer>(&measurer)); without
// it, layout estimates from the font size.
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class Text;

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual Vector2 Measure(const Text& text) = 0;
};

}  // namespace engine
