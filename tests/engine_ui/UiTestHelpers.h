// Small builders for UI hierarchies in tests: a screen-space canvas with a fixed scale
// factor, and rectangles with a graphic placed in canvas units.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A root canvas whose units are `factor` screen pixels.
inline engine::GameObject* MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder,
                                      float factor = 1.0f) {
    engine::GameObject* o = scene.CreateGameObject(name);
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = factor;
    return o;
}

// An object with a RectTransform whose bottom-left corner sits at (x, y) of its parent's
// rectangle, sized w x h.
inline engine::GameObject* MakeRect(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                    float x, float y, float w, float h) {
    engine::GameObject* o = scene.CreateGameObject(name, &parent->GetTransform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->pivot = {0.0f, 0.0f};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o;
}

// MakeRect with an Image on it (a raycast target).
inline engine::GameObject* MakeImage(engine::Scene& scene, engine::GameObject* parent,
                                     const std::string& name, float x, float y, float w, float h) {
    engine::GameObject* o = MakeRect(scene, parent, name, x, y, w, h);
    o->AddComponent<engine::Image>();
    return o;
}

// A rectangle that fills its parent, with an Image.
inline engine::GameObject* MakeFullImage(engine::Scene& scene, engine::GameObject* parent,
                                         const std::string& name) {
    engine::GameObject* o = scene.CreateGameObject(name, &parent->GetTransform());
    o->AddComponent<engine::RectTransform>()->StretchToParent();
    o->AddComponent<engine::Image>();
    return o;
}

}  // namespace uitest
