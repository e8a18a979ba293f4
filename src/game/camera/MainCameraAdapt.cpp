/*
 * Sizes the orthographic camera from the screen's aspect ratio on waking, and again whenever Adapt
 * is called.
 */
#include "game/camera/MainCameraAdapt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/GlobalStaticVariable.h"
#include "foundation/Tools.h"
#include "game/flow/GlobalGameData.h"

namespace CarGame {

MainCameraAdapt::MainCameraAdapt()
    : StandardH(GlobalStaticVariable::StandardH), StandardW(GlobalStaticVariable::StandardW) {}

void MainCameraAdapt::Awake() {
    mainCamera = GetGameObject().GetComponent<engine::Camera>();
    Adapt();
}

void MainCameraAdapt::Adapt() {
    // Without a camera, CameraFactor keeps its earlier value.
    if (mainCamera == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "MainCameraAdapt: 物体上没有相机");
        return;
    }
    engine::Screen& screen = GetScene().GetScreen();
    // Screen sizes are at least 1 by construction, so the aspect is never 0.
    const float screenAspect = static_cast<float>(screen.GetWidth()) / static_cast<float>(screen.GetHeight());
    // With a design ratio of 0.5, a 1080 x 2400 screen has aspect 0.45 and gets 0.5 / 0.45 * 10.24
    // = 11.38; the factor below is then 1.11.
    mainCamera->orthographicSize = (StandardW / StandardH) / screenAspect * StandardSize;
    GlobalGameData::CameraFactor = mainCamera->orthographicSize / StandardSize;
}

}  // namespace CarGame
