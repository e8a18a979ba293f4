/*
 * Turns a plain object into a screen canvas drawn by the UI camera at a given order and distance.
 * The canvas is set up first, then the scaler and the group, and those last two are returned for
 * later changes; the object owns them, not the caller.
 */
#include "ui/framework/UIOverlayCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISceneBuilder.h"

namespace CarGame {

UIOverlayCanvas UIOverlayCanvas::Make(engine::GameObject& object, int sortingOrder, float planeDistance) {
    // The UI camera's culling mask holds this layer alone, so on another layer the object would
    // not be drawn.
    object.SetLayer(UISceneBuilder::kUI2DLayer);
    object.AddComponent<engine::RectTransform>();
    engine::Canvas* canvas = object.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    // Without a UIManager the canvas keeps the camera it was created with.
    if (UIManager* ui = UIManager::Instance()) canvas->worldCamera = ui->GetCamera();
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    canvas->sortingLayerName = std::string(UIConst::UISortingLayer);
    canvas->planeDistance = planeDistance;
    UIOverlayCanvas made;
    made.scaler = object.AddComponent<engine::CanvasScaler>();
    // No fitting to the window happens here: a caller that wants it sets the scale through the
    // returned scaler.
    made.scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    made.group = object.AddComponent<engine::CanvasGroup>();
    made.group->blocksRaycasts = false;
    made.group->interactable = false;
    return made;
}

}  // namespace CarGame
