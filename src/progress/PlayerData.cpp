/*
 * Builds the record a new player starts from and checks whether one record has fallen behind
 * another. The comparison runs its checks in a fixed order and returns at the first one that
 * fails, so later shortfalls go unreported.
 */
#include "progress/PlayerData.h"

#include <utility>

namespace CarGame {

PlayerData PlayerData::NewPlayerDefaults() {
    PlayerData data;
    data.OpenVibrate = 1;
    data.OpenSound = 1;
    data.OpenEffectSound = 1;
    // emplace() makes the lists and the text present but empty, which operator== tells apart from
    // the absent ones of a default record.
    data.storeItemDataList.emplace();
    data.musicDataList.emplace();
    data.collectMusicIds.emplace();
    data.lastLoginDay.emplace();
    return data;
}

namespace {

std::string Shortfall(const char* what, int mine, int theirs) {
    return std::string(what) + " " + std::to_string(mine) + " < " + std::to_string(theirs);
}

}  // namespace

std::string PlayerData::ProgressBehind(const PlayerData& other) const {
    if (totalGameCounts < other.totalGameCounts) return Shortfall("games played", totalGameCounts, other.totalGameCounts);
    if (totalStarNum < other.totalStarNum) return Shortfall("total stars", totalStarNum, other.totalStarNum);
    // Pairs compare mileage only when the awards are equal, so 2 awards with mileage 0 rank ahead
    // of 1 award with mileage 4.
    if (std::pair(getMileageNum, mileageNum) < std::pair(other.getMileageNum, other.mileageNum))
        return Shortfall("mileage awards", getMileageNum, other.getMileageNum) + ", " +
               Shortfall("mileage", mileageNum, other.mileageNum);
    if (noviceGuide == 0 && other.noviceGuide != 0) return "the guide is not done";
    if (!other.musicDataList) return {};
    for (const PlayerMusicData& theirs : *other.musicDataList) {
        const PlayerMusicData* mine = nullptr;
        if (musicDataList) {
            for (const PlayerMusicData& m : *musicDataList)
                if (m.id == theirs.id) mine = &m;
        }
        const std::string song = "song " + std::to_string(theirs.id) + " ";
        // A song missing here counts as 0 stars and score 0, so it falls short only where the
        // other record has more than 0.
        const int stars = mine != nullptr ? mine->musicStarNum : 0;
        const int score = mine != nullptr ? mine->musicMaxScoreNum : 0;
        if (stars < theirs.musicStarNum) return song + Shortfall("best stars", stars, theirs.musicStarNum);
        if (score < theirs.musicMaxScoreNum) return song + Shortfall("best score", score, theirs.musicMaxScoreNum);
    }
    return {};
}

}  // namespace CarGame
