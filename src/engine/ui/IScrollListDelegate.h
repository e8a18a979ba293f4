// What a ScrollList asks of the screen that owns its rows: how many there are, how tall
// (or wide) each is, and a bound cell view for a row.
#pragma once

namespace engine {

class ScrollList;
class ScrollListCellView;

class IScrollListDelegate {
public:
    virtual ~IScrollListDelegate() = default;
    virtual int GetNumberOfCells(ScrollList& list) = 0;
    // The row's length along the list, in the list's units (canvas units).
    virtual float GetCellViewSize(ScrollList& list, int dataIndex) = 0;
    // A cell for the row, normally list.GetCellView(template) bound to the row's data.
    // The list sets its dataIndex and cellIndex afterwards.
    virtual ScrollListCellView* GetCellView(ScrollList& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
