// The player's whole progress: the one save record, held by PlayerDataMgr and kept on disk
// as one JSON object whose keys are the field names below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/GameConfig.h"
#include "progress/PlayerMusicData.h"
#include "progress/PlayerStoreItemData.h"

namespace CarGame {

// A default-constructed record is what a save without any keys reads as: numbers 0, texts
// and lists absent. A new player starts from NewPlayerDefaults() instead. What the
// operations add to or count up is held to its range on reading (clamped, with a log
// line: a save is never refused for a number); settings, ids and carried counters are
// only compared, copied or printed, so any int will do.
struct PlayerData {
    int OpenVibrate = 0;      // 1 on, anything else off
    int OpenSound = 0;        // 1 on
    int OpenEffectSound = 0;  // 1 on
    int hasComment = 0;       // 1 once the rating prompt was accepted
    int curPlayMusicId = 0;
    int gold = 0;
    int carId = 0;
    int carColorId = 0;
    int mileageCarId = 0;
    int mileageNum = 0;     // 0..5
    int getMileageNum = 0;  // mileage awards opened so far
    std::optional<std::vector<PlayerStoreItemData>> storeItemDataList;
    std::optional<std::vector<PlayerMusicData>> musicDataList;
    std::optional<std::vector<int>> collectMusicIds;  // favourites, in the order added
    int totalStarNum = 0;
    int noviceGuide = 0;  // 0 until the first level has begun
    int totalGameCounts = 0;
    int deliveryMusicId = 0;                  // today's daily song
    int hasKeysNum = 0;                       // 0..3
    std::optional<std::string> lastLoginDay;  // "dd-MM-yyyy"
    int showInterNum = 0;
    int showInterRewardMusicId = 0;
    int showInterGetRewardNum = 0;
    // Milliseconds the player hears the sound late (their headphones, their speakers);
    // the chart clock runs this much behind the song. Older saves have none: 0.
    int audioOffsetMs = 0;
    // An old list kept only for the file's shape: always saved as null, ignored on load.
    std::optional<std::vector<PlayerMusicData>> musicDatas;

    bool operator==(const PlayerData&) const = default;

    // The starting values of a new player that need no table: every setting on, counters
    // 0, empty (not absent) car, song and favourite lists, an empty last-login day.
    // PlayerDataMgr then fills what comes from the catalogues: the first song, the first
    // car with its default colour, the free songs, the daily song and the mileage car.
    static PlayerData NewPlayerDefaults();

    // What this record has less of than `other` among what only grows in play: games
    // played, total stars, mileage (awards opened, then songs toward the next), each
    // song's best stars and best score, the guide done. Empty when it has at least as
    // much of each; otherwise the first shortfall in words, for a log line. Gold is spent
    // in play, so it is not compared.
    std::string ProgressBehind(const PlayerData& other) const;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        f("OpenVibrate", self.OpenVibrate);
        f("OpenSound", self.OpenSound);
        f("OpenEffectSound", self.OpenEffectSound);
        f("hasComment", self.hasComment);
        f("curPlayMusicId", self.curPlayMusicId);
        f("gold", self.gold);  // any int: changes saturate
        f("carId", self.carId);
        f("carColorId", self.carColorId);
        f("mileageCarId", self.mileageCarId);
        f("mileageNum", self.mileageNum, IntRange{0, GameConfig::MaxMileage, OutOfRange::Clamp});
        f("getMileageNum", self.getMileageNum, kCountRange);
        f("storeItemDataList", self.storeItemDataList);
        f("musicDataList", self.musicDataList);
        f("collectMusicIds", self.collectMusicIds);
        f("totalStarNum", self.totalStarNum, kCountRange);
        f("noviceGuide", self.noviceGuide);
        f("totalGameCounts", self.totalGameCounts, kCountRange);
        f("deliveryMusicId", self.deliveryMusicId);
        f("hasKeysNum", self.hasKeysNum, IntRange{0, GameConfig::MaxCollectKeysNum, OutOfRange::Clamp});
        f("lastLoginDay", self.lastLoginDay);
        f("showInterNum", self.showInterNum);
        f("showInterRewardMusicId", self.showInterRewardMusicId);
        f("showInterGetRewardNum", self.showInterGetRewardNum);
        f("audioOffsetMs", self.audioOffsetMs,
          IntRange{-GameConfig::MaxAudioOffsetMs, GameConfig::MaxAudioOffsetMs, OutOfRange::Clamp});
        f.AlwaysNull("musicDatas");
    }
};

}  // namespace CarGame
