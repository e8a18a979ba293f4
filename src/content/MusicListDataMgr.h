// The song catalogue: the content service's song list and the questions asked of it.
#pragma once

#include <string_view>
#include <vector>

#include "content/MusicData.h"
#include "foundation/Singleton.h"

namespace CarGame {

// Records handed out by pointer belong to the catalogue and stay valid until the song list
// is parsed again (once, at start-up).
class MusicListDataMgr : public SingletonData<MusicListDataMgr> {
public:
    // The songs in the order of the content service's answer: the catalogue order.
    const std::vector<MusicData>& AllMusicDatas() const { return m_AllMusicDatas; }

    // Replaces the list with the parsed answer, less the song entries that cannot be read
    // (each logged). An empty or unreadable answer, or one whose every song is bad, keeps
    // the previous list and logs.
    void OnInit(std::string_view content);

    // First song with this id / level, or none (logged).
    const MusicData* GetMusicDataById(int id) const;
    const MusicData* GetMusicDataByLevel(int level) const;
    // Every song of this `unlock_type`, in catalogue order.
    std::vector<const MusicData*> GetMusicDataByUnlockType(int unlockType) const;

    // Today's daily song: untouched songs are preferred, hot ones first. None (logged)
    // only when the catalogue is empty.
    const MusicData* GetDeliveryRandomData() const;

    // dataCount different songs in drawing order; at most the whole catalogue (a larger
    // request is cut down, logged).
    std::vector<const MusicData*> GetRandomRecommendedMusicDatas(int dataCount) const;

    // A uniformly random index in [0, count) not yet in used, appended to used; -1
    // (logged) when every index is used already, so the draw cannot run forever.
    static int GetRandomIndex(std::vector<int>& used, int count);

private:
    friend class SingletonData<MusicListDataMgr>;
    MusicListDataMgr() = default;

    std::vector<MusicData> m_AllMusicDatas;
};

}  // namespace CarGame
