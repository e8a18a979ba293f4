/*
 * Turns a player record into compact JSON text and back by walking its fields with the shared
 * field writer and reader; a read yields either a complete record or an error text.
 */
#include "progress/PlayerDataJson.h"

#include "content/JsonFieldReader.h"
#include "content/JsonFieldWriter.h"
#include "content/JsonText.h"

namespace CarGame {

std::string PlayerDataJson::ToJson(const PlayerData& data) {
    return JsonFieldWriter::WriteRecord(data).dump(-1, ' ', false,
                                                   nlohmann::ordered_json::error_handler_t::replace);
}

PlayerDataReadResult PlayerDataJson::FromJson(std::string_view text) {
    PlayerDataReadResult result;
    if (text.empty()) {
        result.error = "empty text";
        return result;
    }
    std::optional<nlohmann::json> root = JsonText::Parse(text, result.error);
    if (!root) return result;
    PlayerData data;
    // Fields land in a local record, so a failure halfway leaves result.data empty.
    if (!JsonFieldReader::ReadRecord(*root, data, "", result.error)) return result;
    result.data = std::move(data);
    return result;
}

}  // namespace CarGame
