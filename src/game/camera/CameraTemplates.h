// The camera rig template: the controller, the perspective main camera that follows the
// car, the animated lead-in camera, and the settlement's car view.
#pragma once

namespace engine {
class AssetLoader;
}

namespace CarGame {

// Address of the rig: "CameraRig" object with CameraCtrl; children "MainCamera"
// (CameraFollow; the views move it) with its child "Lens" (the main Camera, CameraShake),
// "ReadyCamera" (Camera, Animator playing the lead-in; inactive),
// "SettlementCarView" (SettlementPanelCarCtrl, with children "CarParent" and "RtCamera",
// the camera drawing into the shared car render texture; inactive), "MusicListCarView"
// (MusicListPanelCarCtrl, the song list page's car, built the same way; inactive) and
// "StoreCarView" (StorePanelCarCtrl, the car store's turntable view; inactive).
inline constexpr const char* kCameraRigAddress = "CameraRig";
// Where the settlement's car view sits: so far below the road that no other camera's far
// plane reaches it, so its car is seen only in the render texture.
inline constexpr float kSettlementCarViewY = -5000.0f;

void RegisterCameraTemplates(engine::AssetLoader& loader);

}  // namespace CarGame
