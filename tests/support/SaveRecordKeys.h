// Every key of the save file, in the order written (the record's fields, then the
// integrity field): tests check that a written save holds exactly these.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

inline const std::vector<std::string> kSaveRecordKeys = {
    "OpenVibrate",     "OpenSound",         "OpenEffectSound",  "hasComment",      "curPlayMusicId",
    "gold",            "carId",             "carColorId",       "mileageCarId",    "mileageNum",
    "getMileageNum",   "storeItemDataList", "musicDataList",    "collectMusicIds", "totalStarNum",
    "noviceGuide",     "totalGameCounts",   "deliveryMusicId",  "hasKeysNum",      "lastLoginDay",
    "showInterNum",    "showInterRewardMusicId", "showInterGetRewardNum", "audioOffsetMs", "musicDatas",
    "saveChecksum"};

}  // namespace testing_support
