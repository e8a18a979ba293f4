// The line that names a car's skill, shown by the song list's car strip and by the car
// store: empty for a car without a skill, else the skill's name, " +" and its size, the
// bonuses as a percentage ("ScoreBonus +10%", "SmashObstacles +1"). Numbers are written
// without trailing zeros; a kind this build does not know is named by its number.
#pragma once

#include <string>

#include "content/CarTable.h"

namespace CarGame {

class CarSkillLine {
public:
    static std::string Of(const CarTable& table);
};

}  // namespace CarGame
