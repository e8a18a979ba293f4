/*
 * Tests the size of a text and then its bracket depth, and only when both pass gives it to
 * nlohmann::json. Parser exceptions end here as an error text, so a caller has just nullopt to
 * handle.
 */
#include "content/JsonText.h"

namespace CarGame {

int JsonText::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Only a new maximum is held against the limit: with limit 2, the text [[[[
                // returns 3 at its third bracket and the rest is not scanned.
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket must not take depth below zero, or later openings would
                // be undercounted: ][[ gives 2.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxBytes);
        return std::nullopt;
    }
    if (NestingDepth(text) > kMaxDepth) {
        error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace CarGame
