#include "game/CameraPreviewCars.h"

namespace CarGame {

// Wired to MusicListPanelCarCtrl::OnMusicListPanelIsOpen when it lands.
void CameraPreviewCars::OnMusicListPanelIsOpen(MusicListPanelCarCtrl* ctrl, bool open) {
    (void)ctrl;
    (void)open;
}

// Wired to StorePanelCarCtrl::OnStorePanelIsOpen when it lands.
void CameraPreviewCars::OnStorePanelIsOpen(StorePanelCarCtrl* ctrl, bool open) {
    (void)ctrl;
    (void)open;
}

// Wired to SettlementPanelCarCtrl::OnStorePanelIsOpen when it lands.
void CameraPreviewCars::OnSettlementPanelIsOpen(SettlementPanelCarCtrl* ctrl, bool show) {
    (void)ctrl;
    (void)show;
}

}  // namespace CarGame
