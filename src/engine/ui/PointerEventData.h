// The state of one pointer (a finger or the mouse) as handlers see it.
//
// The object pointers are valid while the handler runs; the event system checks them
// against the scene before every later use, so a handler may destroy objects.
#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the current press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    GameObject* pointerEnter = nullptr;     // the object hit now
    GameObject* pointerPress = nullptr;     // the object that took the press (down or click handler)
    GameObject* rawPointerPress = nullptr;  // the object hit when the press began
    GameObject* pointerDrag = nullptr;      // the drag handler found when the press began
    std::vector<GameObject*> hovered;       // objects that received enter and not yet exit

    bool pressed = false;
    bool eligibleForClick = false;  // cleared once a drag carries the pointer away
    bool dragging = false;
    bool useDragThreshold = true;  // a potential-drag handler may clear it to drag at once
};

}  // namespace engine
