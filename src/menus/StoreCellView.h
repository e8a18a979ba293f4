// One row of the car store's grid: as many store entries side by side as the grid has
// columns, bound together to consecutive rows of the store's list.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/ui/ScrollListCellView.h"
#include "menus/StoreScrollerData.h"

namespace CarGame {

class StoreItem;

class StoreCellView : public engine::ScrollListCellView {
public:
    // The name of the row template, and so the cell identifier rows are recycled by.
    static constexpr const char* kTemplateName = "StoreCellView";
    // Where the entries of a row stand, centre to centre, and how large: an entry is
    // taller than a row and is shown a little smaller so rows do not overlap.
    static constexpr float kColumnSpacing = 320.0f;
    static constexpr float kEntryScale = 0.88f;

    // The entries of this row, one per column, left to right.
    std::vector<StoreItem*> rowCellViews;

    // Binds column i to list[startingIndex + i], or to none past the end of the list
    // (that slot then shows nothing).
    void SetData(const std::vector<StoreScrollerData>& list, int startingIndex);

    // The row template: a row of `columns` copies of the entry template, named kTemplateName.
    // The entries are built into the row itself, so the number of columns a row has is
    // always the number the grid lays out.
    static engine::Prefab Template(std::shared_ptr<const engine::Prefab> entry, int columns);
};

}  // namespace CarGame
