// Parses JSON text that comes from outside the program (tables, charts, the save file),
// refusing texts too large or nested too deep before the parser ever sees them.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace CarGame {

class JsonText {
public:
    // Far above any table, chart or save the game makes; a larger text is refused whole.
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;
    // Our deepest record (a scenery row's colour list) sits at depth 5.
    static constexpr int kMaxDepth = 64;

    // The parsed value; nullopt with `error` set to the reason otherwise.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // Deepest nesting of arrays and objects in text, brackets inside strings not counted;
    // stops counting once past `limit`.
    static int NestingDepth(std::string_view text, int limit = kMaxDepth);
};

}  // namespace CarGame
