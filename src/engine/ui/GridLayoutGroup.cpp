/*
 * Sizes and places equal cells in two steps. CalculateLayoutInput reports the width a column count
 * needs, then the height for the resulting rows; the flexible case reads the current width for
 * that, so the width must be settled first. SetLayout works out the column and row counts again,
 * shrinks them to the cells in use, and turns each child's index into a cell position.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rounds up, so 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : a / b + (a % b != 0 ? 1 : 0);
}

// How many cells of that size and spacing fit in the length.
int CellsThatFit(float length, float cell, float gap) {
    // A step of zero or less would never use up the length, so the count is treated as unlimited.
    if (cell + gap <= 0.0f) return INT_MAX;
    // n cells have only n - 1 gaps, so one gap is added to the length: 320 with cell 100 and gap
    // 10 gives 330 / 110 = 3. The small extra keeps rounding error from losing a cell that fits
    // exactly.
    float n = std::floor((length + gap + 0.001f) / (cell + gap));
    return n < 1.0f ? 1 : (n > 1e9f ? INT_MAX : static_cast<int>(n));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int count = static_cast<int>(GetRectChildren().size());
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = ConstraintCount();
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, ConstraintCount());
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // The last column has no gap after it, hence the one spacing taken off: 4 columns of 100
        // with spacing 10 need 430 plus padding.
        SetLayoutInputForAxis(padding.Horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                              padding.Horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x,
                              -1.0f, 0);
        return;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, ConstraintCount());
    } else if (constraint == Constraint::FixedRowCount) {
        rows = ConstraintCount();
    } else {
        int columns = CellsThatFit(GetRectSize().x - padding.Horizontal(), cellSize.x, spacing.x);
        rows = columns == INT_MAX ? 1 : CeilDiv(count, columns);
    }
    float height = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed at once in the vertical step, when the width is known.
    if (axis == 0) return;
    std::vector<RectTransform*> children = GetRectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vector2 size = GetRectSize();

    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = ConstraintCount();
        if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = ConstraintCount();
        if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
    } else {
        cellCountX = CellsThatFit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
        cellCountY = CellsThatFit(size.y - padding.Vertical(), cellSize.y, spacing.y);
    }

    // The corner's number holds two flags: odd means right, 2 or more means lower. LowerRight, 3,
    // gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only occupied cells count towards the block that gets aligned: 5 children where 8
        // columns fit make a block 5 wide.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used columns: with 3 columns, child 3 has x = 0, y = 1 and
        // moves to x = 2 for a right-hand corner.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x,
                          cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y,
                          cellSize.y);
    }
}

}  // namespace engine
