// The save record's text form: the JSON object written to and read from the save file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "progress/PlayerData.h"

namespace CarGame {

// The record read from a save text, or nullopt with the reason why it could not be read.
struct PlayerDataReadResult {
    std::optional<PlayerData> data;
    std::string error;
};

class PlayerDataJson {
public:
    // One JSON object with every key of the record, in field order; absent texts and lists
    // as null. Compact UTF-8 text; text fields that are not valid UTF-8 are written with
    // replacement characters rather than failing.
    static std::string ToJson(const PlayerData& data);

    // Reads a save text. Unknown keys are ignored and missing keys read as 0 or absent. A
    // text that is empty, broken, not an object, too large or deep, or holds a value of
    // the wrong type gives no record and a reason; nothing is logged here, the caller
    // decides what to do with a broken save.
    static PlayerDataReadResult FromJson(std::string_view text);
};

}  // namespace CarGame
