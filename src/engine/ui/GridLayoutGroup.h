// Lays its children out in a grid of equal cells, filling rows (or columns) from a
// starting corner. The constraint fixes the number of columns or rows; Flexible fits as
// many columns as the width allows. Every child is sized to the cell.
#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };  // the direction cells fill first
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows for the fixed constraints; at least 1

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
};

}  // namespace engine
