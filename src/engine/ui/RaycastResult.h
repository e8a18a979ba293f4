// One graphic found under a screen point by UI hit testing.
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the graphic's object; null when nothing was hit
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the canvas it is sorted with
    int sortingOrder = 0;
    Vector2 screenPosition;

    bool IsValid() const { return gameObject != nullptr; }
};

}  // namespace engine
