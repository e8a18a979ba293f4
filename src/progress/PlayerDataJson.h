// The save record's text form: the JSON object written to and read from the save file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

namespace CarGame {

// The record read from a save text, or nullopt with the reason why it could not be read.
struct PlayerDataReadResult {
    std::optional<PlayerData> data;
    std::string error;
    // Keys of the text that the record does not declare (a newer version's), kept so a
    // rewrite of the record writes them back unchanged.
    nlohmann::json unknownKeys = nlohmann::json::object();
    // The numbers held to their range while reading, one line each ("gold: -5 is outside
    // 0..2147483647, read as 0"), for the caller to log.
    std::vector<std::string> clamped;
};

class PlayerDataJson {
public:
    // The integrity field: "fnv1a64:" and 16 lower-case hex digits, the FNV-1a 64 hash of
    // the record's canonical text. The canonical text is the save object without this key,
    // written compact (no whitespace) with the keys of every object sorted by their UTF-8
    // bytes, strings in UTF-8 with only the escapes JSON requires, integers in decimal.
    // Older versions ignore the key as unknown.
    static constexpr std::string_view kChecksumKey = "saveChecksum";

    // One JSON object with every key of the record, in field order, then the unknown keys
    // kept from the text the record was read from, then the integrity field; absent texts
    // and lists as null. Compact UTF-8 text; text fields that are not valid UTF-8 are
    // written with replacement characters rather than failing.
    static std::string ToJson(const PlayerData& data,
                              const nlohmann::json& unknownKeys = nlohmann::json::object());

    // Reads a save text. Unknown keys are kept aside in the result and missing keys read
    // as 0 or absent. A text that is empty, broken, not an object, too large or deep,
    // holds a value of the wrong type, or carries an integrity field that does not match
    // its content gives no record and a reason; a text without the field (written before
    // it existed) is read as it is. A number outside its range is held to it and said in
    // `clamped`. Nothing is logged here, the caller decides what to do with a broken save.
    static PlayerDataReadResult FromJson(std::string_view text);

    // The integrity field's value for a save object (its own integrity key left out).
    static std::string Checksum(const nlohmann::json& object);
};

}  // namespace CarGame
