/*
 * Sets the canvas scaler from the screen's shape and remembers the size it used, so that
 * LateUpdate can compare two integers a frame and refit after a change.
 */
#include "game/camera/AdaptUICamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/GlobalStaticVariable.h"
#include "foundation/Tools.h"

namespace CarGame {

void AdaptUICamera::Adapt() {
    engine::GameObject& go = GetGameObject();
    if (go.GetComponent<engine::Canvas>() == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "AdaptUICamera: 物体上没有画布 " + go.GetName());
        return;
    }
    auto* scaler = go.GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) scaler = go.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    scaler->referenceResolution = {GlobalStaticVariable::StandardW, GlobalStaticVariable::StandardH};
    engine::Screen& screen = GetScene().GetScreen();
    // Both sizes must be stored with each fit, or LateUpdate would refit every frame.
    m_AdaptedWidth = screen.GetWidth();
    m_AdaptedHeight = screen.GetHeight();
    const float screenAspect = static_cast<float>(screen.GetWidth()) / static_cast<float>(screen.GetHeight());
    const float designAspect = GlobalStaticVariable::StandardW / GlobalStaticVariable::StandardH;
    // The 1024 x 2048 design has an aspect of 0.5: a 1080 x 2400 screen (0.45) matches width, a
    // 1080 x 1920 one (0.5625) matches height.
    scaler->matchWidthOrHeight = screenAspect < designAspect ? kMatchWidth : kMatchHeight;
}

void AdaptUICamera::LateUpdate() {
    const engine::Screen& screen = GetScene().GetScreen();
    if (screen.GetWidth() != m_AdaptedWidth || screen.GetHeight() != m_AdaptedHeight) Adapt();
}

}  // namespace CarGame
