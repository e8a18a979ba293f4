/*
 * Stores the chosen category before broadcasting it, so handlers read the new value.
 */
#include "menus/HomePanelDataMgr.h"

#include "foundation/EventManager.h"

namespace CarGame {

void HomePanelDataMgr::OnChangeMusicTitleType(GlobalEnum::MusicTitleType type) {
    m_MusicTitleType = type;
    EventManager::OnClickHomeTitleNotify.BroadCastEvent(type);
}

}  // namespace CarGame
