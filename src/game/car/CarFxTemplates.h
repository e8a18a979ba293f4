// The car's one-shot effects (note, gold, wreck, smash): small particle bursts that put
// themselves back into their pools when their particles have died.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace CarGame {

class CarCtrl;

class CarFxTemplates {
public:
    // A burst of count particles of the colour, living lifetime seconds, under the name.
    static engine::Prefab Burst(const char* name, engine::Color color, int count, float lifetime, float speed);
    // Gives the controller its four effect templates (before its pools are made).
    static void Assign(CarCtrl& ctrl);
};

}  // namespace CarGame
