// The player's progress on one song; an entry of the save record.
#pragma once

#include "content/BaseTable.h"

namespace CarGame {

struct PlayerMusicData : BaseTable {  // id: the song id
    // The most stars one run of a song awards.
    static constexpr int kMaxStars = 3;

    int musicStarNum = 0;             // best stars earned
    int musicMaxScoreNum = 0;         // best score
    int unlockState = 0;              // GlobalEnum::MusicUnlockState; 0 and above count as unlocked
    int dailyExperience = 0;          // 1 once played as the daily song

    bool operator==(const PlayerMusicData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("musicStarNum", self.musicStarNum, IntRange{0, kMaxStars, OutOfRange::Clamp});
        f("musicMaxScoreNum", self.musicMaxScoreNum, kCountRange);
        f("unlockState", self.unlockState);          // compared only
        f("dailyExperience", self.dailyExperience);  // compared only
    }
};

}  // namespace CarGame
