/*
 * Checks length and '#' first, then reads the digits in pairs; one bad digit rejects the whole
 * text, so no partly read colour gets out.
 */
#include "game/road/HtmlColor.h"

namespace CarGame {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<engine::Color> HtmlColor::TryParse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give 3 pairs and leave alpha at its preset 1; nine give 4. The pair "80"
    // becomes 128 / 255, about 0.5.
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace CarGame
