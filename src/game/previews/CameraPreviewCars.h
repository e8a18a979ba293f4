// The camera controller's calls into the menus' and the settlement's preview-car
// controllers, which show a 3D car in the shared render texture.
#pragma once

namespace CarGame {

class MusicListPanelCarCtrl;
class StorePanelCarCtrl;
class SettlementPanelCarCtrl;

class CameraPreviewCars {
public:
    CameraPreviewCars() = delete;

    // Each forwards to the controller's method of the same name when the controller is
    // set. Wired to those controllers when they land; until then they do nothing.
    static void OnMusicListPanelIsOpen(MusicListPanelCarCtrl* ctrl, bool open);
    static void OnStorePanelIsOpen(StorePanelCarCtrl* ctrl, bool open);
    // The settlement controller shows and hides its car through OnStorePanelIsOpen.
    static void OnSettlementPanelIsOpen(SettlementPanelCarCtrl* ctrl, bool show);
};

}  // namespace CarGame
