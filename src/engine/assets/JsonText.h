// JSON parsing for files the engine reads (atlas descriptions, and any loader that
// wants it): never throws, and refuses nesting deeper than a cap before parsing.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
public:
    static constexpr int kDefaultMaxDepth = 64;

    // The parsed value, or none with error set (where and why parsing failed).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                               int maxDepth = kDefaultMaxDepth);
    // The deepest nesting of arrays and objects, stopping early once it passes limit.
    static int NestingDepth(std::string_view text, int limit);
};

}  // namespace engine
