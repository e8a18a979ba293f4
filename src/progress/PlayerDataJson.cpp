/*
 * Turns the save record into JSON text and back, with a hash that ties the text to its content.
 * Writing adds the hash last, over the finished object; reading checks it before any field is
 * read, so a mismatch yields an error and no record. Both directions use the same Checksum, so a
 * change to its canonical form makes saves already written fail to load.
 */
#include "progress/PlayerDataJson.h"

#include <cstdio>

#include "content/JsonFieldReader.h"
#include "content/JsonFieldWriter.h"
#include "content/JsonText.h"

namespace CarGame {

namespace {

// Bytes are taken as unsigned char because a signed one would sign-extend from 0x80 up and change
// the hash of non-ASCII text. The multiplication wraps modulo 2^64.
std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Compact(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string PlayerDataJson::Checksum(const nlohmann::json& object) {
    // nlohmann::json keeps object keys in a std::map: dumping it sorts them by byte.
    std::string canonical;
    if (object.is_object() && object.contains(kChecksumKey)) {
        // The key is erased from a copy, leaving the caller's object whole.
        nlohmann::json without = object;
        without.erase(std::string(kChecksumKey));
        canonical = without.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        canonical = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    // The prefix takes 8 characters and the digits 16, so 25 bytes with the terminator fit.
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(Fnv1a64(canonical)));
    return text;
}

std::string PlayerDataJson::ToJson(const PlayerData& data, const nlohmann::json& unknownKeys) {
    nlohmann::ordered_json object = JsonFieldWriter::WriteRecord(data, unknownKeys);
    // A hash carried in with unknownKeys would be stale; erasing it also puts the new one at the
    // end.
    object.erase(std::string(kChecksumKey));
    // Hashed as it will be read back: the written text parsed into sorted objects.
    object[std::string(kChecksumKey)] = Checksum(nlohmann::json::parse(Compact(object)));
    return Compact(object);
}

PlayerDataReadResult PlayerDataJson::FromJson(std::string_view text) {
    PlayerDataReadResult result;
    if (text.empty()) {
        result.error = "empty text";
        return result;
    }
    std::optional<nlohmann::json> root = JsonText::Parse(text, result.error);
    if (!root) return result;
    if (root->is_object()) {
        auto checksum = root->find(kChecksumKey);
        if (checksum != root->end()) {
            if (!checksum->is_string()) {
                result.error = std::string(kChecksumKey) + ": expected a string, got " + checksum->type_name();
                return result;
            }
            const std::string expected = Checksum(*root);
            if (checksum->get<std::string>() != expected) {
                result.error = "the content does not match its checksum (" + checksum->get<std::string>() +
                               ", the content gives " + expected + ")";
                return result;
            }
        }
    }
    PlayerData data;
    // Clamping comes after the hash check, so the hash covers the numbers as they stood in the
    // text.
    if (!JsonFieldReader::ReadRecord(*root, data, "", result.error, &result.clamped)) return result;
    result.unknownKeys = JsonFieldReader::UnknownKeys<PlayerData>(*root);
    // The record does not declare the hash key, so it would otherwise be kept as unknown.
    result.unknownKeys.erase(std::string(kChecksumKey));
    result.data = std::move(data);
    return result;
}

}  // namespace CarGame
