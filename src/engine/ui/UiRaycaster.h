// Finds the UI graphics under a screen point, topmost first, without any renderer.
//
// A graphic is a candidate when it is a raycast target, enabled, on an active object, on
// a canvas whose every Canvas up the chain is enabled and whose root canvas is in a
// screen-space mode, when no enclosing CanvasGroup turns raycasts off, when the point lies
// in its screen rectangle (a collapsed rectangle, from zero size or zero scale, holds no
// point) and inside every enclosing RectMask2D's clip, and when the graphic accepts the
// exact point. Candidates are ordered by their
// sorting canvas's sortingOrder, higher first, then by hierarchy order, later first:
// children above their parents, later siblings above earlier ones, and among objects
// without a common parent the later-created root above. Sorting layers are drawing data
// only and do not take part.
#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Scene;

class UiRaycaster {
public:
    // Every graphic under the point, topmost first. Screen pixels, origin bottom-left.
    static std::vector<RaycastResult> RaycastAll(Scene& scene, Vector2 screenPoint);
    // The topmost one; invalid (no object) when nothing is there.
    static RaycastResult Raycast(Scene& scene, Vector2 screenPoint);
    // Converts a point from top-left-origin pixels (window systems) to the UI's bottom-left origin.
    static Vector2 FromTopLeft(Scene& scene, Vector2 topLeftPoint);
};

}  // namespace engine
