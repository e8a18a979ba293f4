/*
 * Builds the starting save record from fixed values.
 */
#include "progress/PlayerData.h"

namespace CarGame {

PlayerData PlayerData::NewPlayerDefaults() {
    PlayerData data;
    data.OpenVibrate = 1;
    data.OpenSound = 1;
    data.OpenEffectSound = 1;
    // emplace() makes these present but empty; untouched they would stay absent.
    data.storeItemDataList.emplace();
    data.musicDataList.emplace();
    data.collectMusicIds.emplace();
    data.lastLoginDay.emplace();
    return data;
}

}  // namespace CarGame
