// The category chosen on the home screen's tabs. It outlives the home screen, so the
// chosen tab survives a level.
#pragma once

#include "foundation/GlobalEnum.h"
#include "foundation/Singleton.h"

namespace CarGame {

class HomePanelDataMgr : public SingletonData<HomePanelDataMgr> {
public:
    GlobalEnum::MusicTitleType MusicTitleType() const { return m_MusicTitleType; }
    // Stores the category, then raises OnClickHomeTitleNotify with it (also when it is
    // the one already chosen: the song list returns to its top).
    void OnChangeMusicTitleType(GlobalEnum::MusicTitleType type);

private:
    friend class SingletonData<HomePanelDataMgr>;
    HomePanelDataMgr() = default;
    GlobalEnum::MusicTitleType m_MusicTitleType = GlobalEnum::MusicTitleType::All;
};

}  // namespace CarGame
