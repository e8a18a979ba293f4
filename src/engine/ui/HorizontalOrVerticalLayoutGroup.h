// Common base of the row and column layout groups: children one after another along
// the main axis with spacing between them, and aligned across it.
//
// With childControl on an axis the group sets the children's sizes from their layout
// sizes (LayoutUtility): each gets its minimum, grows toward its preferred size as room
// allows, and shares what is left by its flexible size; childForceExpand makes every
// child at least flexible 1. Without childControl a child keeps its own size (its size
// delta) and is only moved.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;  // last child first

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine
