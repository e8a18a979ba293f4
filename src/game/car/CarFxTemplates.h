// The car's one-shot effects (note, gold, wreck, smash): small particle bursts of a few
// systems each that put themselves back into their pools when their particles have died.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace CarGame {

class CarCtrl;

class CarFxTemplates {
public:
    // The note's burst: a flash and sparks in the note's colour.
    static engine::Prefab NoteBurst();
    // The coin sparkle: gold sparks flying up and white twinkles.
    static engine::Prefab GoldSparkle();
    // The wreck: a flash, sparks, pieces of the car and smoke that rises and spreads.
    static engine::Prefab Wreck();
    // A board of the ending road smashed: splinters and a white flash.
    static engine::Prefab Smash();
    // Gives the controller its four effect templates (before its pools are made).
    static void Assign(CarCtrl& ctrl);
};

}  // namespace CarGame
