// The camera rig template: the controller, the perspective main camera that follows the
// car, and the animated lead-in camera.
#pragma once

namespace engine {
class AssetLoader;
}

namespace CarGame {

// Address of the rig: "CameraRig" object with CameraCtrl; children "MainCamera" (Camera,
// CameraFollow) and "ReadyCamera" (Camera, Animator playing the lead-in; inactive).
inline constexpr const char* kCameraRigAddress = "CameraRig";

void RegisterCameraTemplates(engine::AssetLoader& loader);

}  // namespace CarGame
