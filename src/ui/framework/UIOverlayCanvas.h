// The canvas of a layer that lies over every panel (the notice, the import's bar, the
// focus ring): a screen canvas seen by the UI camera at its own sorting order and plane
// distance, in screen pixels, that never takes a press meant for the screen beneath.
#pragma once

namespace engine {
class CanvasGroup;
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace CarGame {

struct UIOverlayCanvas {
    engine::CanvasScaler* scaler = nullptr;
    engine::CanvasGroup* group = nullptr;

    // Makes that object such a canvas, on the UI layer.
    static UIOverlayCanvas Make(engine::GameObject& object, int sortingOrder, float planeDistance);
};

}  // namespace CarGame
