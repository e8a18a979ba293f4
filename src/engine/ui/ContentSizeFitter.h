// Sizes its own rectangle to its content along each axis: the minimum or preferred size
// of its layout group, text or image (LayoutUtility). A text that rolls sideways when it
// is wider than its frame reads its width from one.
#pragma once

#include "engine/ui/LayoutController.h"

namespace engine {

class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
};

}  // namespace engine
