// Base of the layout groups: sizes and places its active children (those without an
// ignoring LayoutElement) inside its rectangle less the padding, in hierarchy order.
//
// Placed children are anchored to the group's top-left corner (anchors (0, 1)); their
// pivots are kept. Positions are measured from the top-left inward, as rows and columns
// read. The children's Transform scale is not taken into account.
#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    // Where the children sit when they take less room than the group has.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The sizes this group asks of its parent, from the last calculation of the pass.
    float GetMinSize(int axis) const { return axis == 0 ? m_Min.x : m_Min.y; }
    float GetPreferredSize(int axis) const { return axis == 0 ? m_Preferred.x : m_Preferred.y; }
    float GetFlexibleSize(int axis) const { return axis == 0 ? m_Flexible.x : m_Flexible.y; }

    // The calculate step of the pass along an axis: the sizes above, from the children.
    virtual void CalculateLayoutInput(int axis) = 0;

    // The children the group lays out.
    std::vector<RectTransform*> GetRectChildren() const;

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // 0, 0.5 or 1 along the axis from childAlignment (left to right, top to bottom).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of that size (padding excluded) starts along the axis.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    Vector2 GetRectSize() const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    bool NeedsLayout() const override;
    void OnLayoutDone() override;

private:
    size_t CountRectChildren() const;

    Vector2 m_Min, m_Preferred, m_Flexible;
    Vector2 m_LastSize{-1.0f, -1.0f};
    size_t m_LastChildCount = 0;
};

}  // namespace engine
