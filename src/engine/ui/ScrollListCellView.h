// Base of the components that show one row of a ScrollList. A cell is reused for other
// rows: whatever binds it to a row redraws it completely, and RefreshCellView redraws it
// for the row it already has.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class ScrollList;

class ScrollListCellView : public Component {
public:
    // Which template the cell was made from; cells are reused only for the same one.
    // Set to the template's name when the list makes the cell.
    std::string cellIdentifier;
    int dataIndex = -1;   // the row shown; -1 while recycled
    int cellIndex = -1;   // the cell's place in the list (the row, as the list does not loop)
    bool active = false;  // in use for a row (false while recycled)

    // The list that made the cell, or null once that list is gone.
    ScrollList* GetList() const { return m_List; }

    // Redraws the cell for its row; the list calls it from RefreshActiveCellViews.
    virtual void RefreshCellView() {}

protected:
    void OnDestroy() override;

private:
    friend class ScrollList;
    ScrollList* m_List = nullptr;
};

}  // namespace engine
