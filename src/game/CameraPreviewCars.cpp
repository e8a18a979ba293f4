#include "game/CameraPreviewCars.h"

#include "game/SettlementPanelCarCtrl.h"
#include "game/StorePanelCarCtrl.h"

namespace CarGame {

// Wired to MusicListPanelCarCtrl::OnMusicListPanelIsOpen when it lands.
void CameraPreviewCars::OnMusicListPanelIsOpen(MusicListPanelCarCtrl* ctrl, bool open) {
    (void)ctrl;
    (void)open;
}

void CameraPreviewCars::OnStorePanelIsOpen(StorePanelCarCtrl* ctrl, bool open) {
    if (ctrl != nullptr) ctrl->OnStorePanelIsOpen(open);
}

void CameraPreviewCars::OnSettlementPanelIsOpen(SettlementPanelCarCtrl* ctrl, bool show) {
    if (ctrl != nullptr) ctrl->OnStorePanelIsOpen(show);
}

}  // namespace CarGame
