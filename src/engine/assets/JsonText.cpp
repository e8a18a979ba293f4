/*
 * Scans the raw text for its nesting depth and parses it only when that is within the cap, turning
 * parser exceptions into an error text.
 */
#include "engine/assets/JsonText.h"

namespace engine {

int JsonText::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string; brackets inside
            // strings are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error, int maxDepth) {
    // The scan stops at the first level past the cap: with 64, the 65th open bracket returns 65.
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
