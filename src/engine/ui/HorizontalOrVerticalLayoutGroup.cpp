/*
 * Shared layout for rows and columns, with isVertical choosing the stacking direction.
 * CalcAlongAxis combines the children's sizes into the group's own minimum, preferred and flexible
 * totals for one axis. SetChildrenAlongAxis then compares those totals with the actual size and
 * hands out the space, so the totals for an axis must be calculated before it is laid out. Both
 * take child sizes from GetChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled keeps its own sizeDelta, so its minimum and preferred
    // sizes are equal.
    if (!controlSize) {
        min = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child.GetGameObject(), axis);
        preferred = LayoutUtility::GetPreferredSize(child.GetGameObject(), axis);
        flexible = LayoutUtility::GetFlexibleSize(child.GetGameObject(), axis);
    }
    // Applies to uncontrolled children too: their slot grows although the child itself is not
    // resized.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True across the stacking direction: the height of a row or the width of a column. There the
    // largest child decides; along the stacking direction sizes add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = GetRectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a gap after every child, one too many: three children of 50 with spacing
        // 10 sum to 180, less 10 is 170.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vector2 rectSize = GetRectSize();
    float size = axis == 0 ? rectSize.x : rectSize.y;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = GetRectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With minimum 20 and preferred 80, an inner size of 200 gives 80, or the full 200 if
            // the child is flexible. An inner size of 10 gives 20, so the child overflows rather
            // than going below its minimum.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
                // Aligns the child inside its slot: a slot of 200, a child of 80 and alignment 0.5
                // shift it by 60.
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0.0f;
    float surplus = size - GetPreferredSize(axis);
    if (surplus > 0.0f) {
        float totalPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
        // Space beyond the preferred total goes to flexible children by weight: a surplus of 90
        // over a total weight of 3 gives 30 per unit. With no flexible child, the whole block is
        // shifted by the alignment instead.
        if (GetFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetPreferredSize(axis) - totalPadding);
        else if (GetFlexibleSize(axis) > 0.0f)
            itemFlexibleMultiplier = surplus / GetFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Places the size between the minimum and preferred totals: 200 between 100 and 300 gives 0.5,
    // so a child with minimum 40 and preferred 100 gets 70. Equal totals are skipped because they
    // would divide by zero.
    if (GetMinSize(axis) != GetPreferredSize(axis))
        minMaxLerp =
            std::clamp((size - GetMinSize(axis)) / (GetPreferredSize(axis) - GetMinSize(axis)), 0.0f, 1.0f);

    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot, not the child's own size, so an uncontrolled child does not
        // disturb its neighbours' positions.
        pos += childSize + spacing;
    }
}

}  // namespace engine
