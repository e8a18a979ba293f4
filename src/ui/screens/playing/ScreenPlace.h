// Where a point of the road shows on the HUD: through the level's main camera to the
// screen, then into a rectangle of the HUD's canvas. The pop-ups start where a note was
// taken, the flying star and key where the car is.
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class RectTransform;
}

namespace CarGame {

class GameRoot;

class ScreenPlace {
public:
    // The level's root, looked up without making one where there is none.
    static GameRoot* FindRoot();
    // The world point in rect's pivot-relative units; false without a main camera, for a
    // point behind the camera, or with rect collapsed to zero scale.
    static bool OfWorld(const GameRoot* root, const engine::Vector3& world, const engine::RectTransform& rect,
                        engine::Vector2& out);
    // The same for the car's position; false also without a car.
    static bool OfCar(const GameRoot* root, const engine::RectTransform& rect, engine::Vector2& out);
};

}  // namespace CarGame
