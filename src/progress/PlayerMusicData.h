// The player's progress on one song; an entry of the save record.
#pragma once

#include "content/BaseTable.h"

namespace CarGame {

struct PlayerMusicData : BaseTable {  // id: the song id
    int musicStarNum = 0;             // best stars earned
    int musicMaxScoreNum = 0;         // best score
    int unlockState = 0;              // GlobalEnum::MusicUnlockState; 0 and above count as unlocked
    int dailyExperience = 0;          // 1 once played as the daily song

    bool operator==(const PlayerMusicData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("musicStarNum", self.musicStarNum);
        f("musicMaxScoreNum", self.musicMaxScoreNum);
        f("unlockState", self.unlockState);
        f("dailyExperience", self.dailyExperience);
    }
};

}  // namespace CarGame
