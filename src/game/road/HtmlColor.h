// Colours as the scenery table writes them ("#RRGGBB" or "#RRGGBBAA"), parsed once at a
// level build so colour changes during a run only copy numbers.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace CarGame {

class HtmlColor {
public:
    // The colour, or none when the text is not '#' and six or eight hex digits.
    static std::optional<engine::Color> TryParse(std::string_view text);
};

}  // namespace CarGame
