/*
 * Tells the list to forget a cell that is being destroyed.
 */
#include "engine/ui/ScrollListCellView.h"

#include "engine/ui/ScrollList.h"

namespace engine {

void ScrollListCellView::OnDestroy() {
    if (m_List != nullptr) m_List->ForgetCell(*this);
    m_List = nullptr;
}

}  // namespace engine
