#include "game/road/ending/EndRoadLayout.h"

#include <algorithm>
#include <cstdio>

namespace CarGame {

namespace {

// "x<whole>.<tenth>" from a value counted in tenths.
EndRoadLayout::Label MultiplierText(int tenths) {
    EndRoadLayout::Label label{};
    std::snprintf(label.data(), label.size(), "x%d.%d", tenths / 10, tenths % 10);
    return label;
}

}  // namespace

EndRoadLayout::Piece EndRoadLayout::Describe(int i, int count, int gradient,
                                             std::span<const engine::Color> colors) {
    Piece piece;
    // i / gradient written with one decimal, counted in tenths and rounded half up in
    // integers so the digits never depend on float rounding.
    if (gradient <= 0 || colors.empty() || i < 0) return piece;
    const int tenths = (i * 10 * 2 + gradient) / (gradient * 2);
    if (tenths / 10 >= 10) return piece;
    piece.styled = true;

    const int n = static_cast<int>(colors.size());
    const int k = i / gradient;
    const engine::Color from = colors[static_cast<size_t>(std::min(k, n - 1))];
    const engine::Color to = k + 1 < n ? colors[static_cast<size_t>(k + 1)] : from;
    const float t = std::clamp(static_cast<float>(tenths % 10) / 10.0f, 0.0f, 1.0f);
    piece.color = engine::Color::Lerp(from, to, t);

    // Multiplier m = i / 5, label m + 1: both exact in tenths ((i + 5) * 2).
    const bool last = i == count - 1;
    const int labelTenths = (i + 5) * 2;
    if (!last && i > 0 && i % 5 == 0) {
        piece.hasBoard = true;
        piece.boardText = MultiplierText(labelTenths);
    }
    if (!last) piece.text = MultiplierText(labelTenths);
    return piece;
}

}  // namespace CarGame
