// The looks of one piece of the ending run-out: its colour step and blend, its
// multiplier label and whether a smashable board stands on it. Pure arithmetic, so the
// ending road is laid out the same way every time and can be checked without a scene.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/core/Color.h"

namespace CarGame {

class EndRoadLayout {
public:
    // Room for "x9.8" and the like; the texts fit the string's inline buffer, so writing
    // them during a run allocates nothing.
    using Label = std::array<char, 8>;

    struct Piece {
        // False when i / gradient does not have a single digit before the point: the
        // piece keeps its initial white and gets no text and no board.
        bool styled = false;
        engine::Color color = engine::Color::White();
        Label text{};  // the piece's own text ("" on the last piece)
        bool hasBoard = false;
        Label boardText{};  // "x2.0" for a board at piece 5
    };

    // Piece i of count, with gradient pieces per colour step of colors.
    static Piece Describe(int i, int count, int gradient, std::span<const engine::Color> colors);

    static std::string_view View(const Label& label) { return std::string_view(label.data()); }
};

}  // namespace CarGame
