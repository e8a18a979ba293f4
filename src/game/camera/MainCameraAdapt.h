// Fits an orthographic camera to the screen's aspect ratio so the design's width always
// fills the screen, and publishes the stretch as GlobalGameData::CameraFactor.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace CarGame {

class MainCameraAdapt : public engine::Component {
public:
    // The orthographic size of the camera on the 1024 x 2048 design screen.
    static constexpr float StandardSize = 10.24f;

    MainCameraAdapt();

    engine::Camera* mainCamera = nullptr;
    float StandardH;
    float StandardW;

    // Fits the camera to the scene's current screen; run when created, and again by a
    // host whose window changed size.
    void Adapt();

protected:
    void Awake() override;
};

}  // namespace CarGame
