/*
 * Resizes the object's own RectTransform, one axis per call, to a size measured by LayoutUtility.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (fit == FitMode::Unconstrained || rt == nullptr) return;
    // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize.
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(GetGameObject(), axis)
                                         : LayoutUtility::GetPreferredSize(GetGameObject(), axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
