// A surface UI graphics are drawn on and hit-tested against, with its draw order.
//
// The topmost canvas of a hierarchy is its root canvas. A root canvas in a screen-space
// mode covers the whole screen (its own RectTransform is driven, its fields ignored) and
// takes its scale factor from a CanvasScaler on the same object. A canvas nested inside
// another lays out like any UI object; with overrideSorting it draws (and is hit) in its
// own sortingOrder, otherwise as part of the canvas that encloses it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

enum class RenderMode {
    ScreenSpaceOverlay,  // drawn over everything, no camera
    ScreenSpaceCamera,   // drawn by worldCamera at planeDistance; still covers the screen
    WorldSpace,          // a rectangle in the 3D world; not reached by screen hit testing
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera component that draws this canvas in the camera and world modes; only
    // used, never owned, and not read by layout or hit testing.
    Component* worldCamera = nullptr;
    float planeDistance = 100.0f;
    bool pixelPerfect = false;
    bool overrideSorting = false;
    int sortingOrder = 0;  // higher draws later, on top
    std::string sortingLayerName = "Default";

    bool IsRootCanvas() const;
    const Canvas* GetRootCanvas() const;
    // The canvas whose sortingOrder this one draws with: itself when it is the root or
    // overrides sorting, otherwise the nearest enclosing one that does.
    const Canvas* GetSortingCanvas() const;
    int GetEffectiveSortingOrder() const { return GetSortingCanvas()->sortingOrder; }
    // Canvas units to screen pixels: the root canvas's CanvasScaler factor, 1 without one.
    float GetScaleFactor() const;

    // The canvas on the object or its nearest ancestor, or null.
    static const Canvas* FindCanvasOf(const GameObject& object);
};

}  // namespace engine
