/*
 * Turns a car table row's skill type and size into one line of display text; the size goes through
 * GeneralNumber, and only the two bonuses are scaled to per cent.
 */
#include "menus/CarSkillLine.h"

#include <cstdio>

#include "foundation/GlobalEnum.h"

namespace CarGame {

namespace {

using SkillType = GlobalEnum::CarSkillType;

// General decimal form without trailing zeros: 10, 12.5, 0.25.
std::string GeneralNumber(double value) {
    char buffer[32];
    // Six significant digits, so a number as large as 1000000 comes out as "1e+06".
    const int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string CarSkillLine::Of(const CarTable& table) {
    // Through double: 0.1 as the table holds it reads 10, not 10.0000001, at six digits.
    const double size = static_cast<double>(table.skill_num);
    switch (static_cast<SkillType>(table.skill_type)) {
        case SkillType::None:
            return {};
        case SkillType::ScoreBonus:
            return "ScoreBonus +" + GeneralNumber(size * 100.0) + "%";
        case SkillType::CoinBonus:
            return "CoinBonus +" + GeneralNumber(size * 100.0) + "%";
        case SkillType::SmashObstacles:
            return "SmashObstacles +" + GeneralNumber(size);
    }
    // No case matched: the size stays unscaled, so 0.5 ends the line with "+0.5", not "+50%".
    return std::to_string(table.skill_type) + " +" + GeneralNumber(size);
}

}  // namespace CarGame
