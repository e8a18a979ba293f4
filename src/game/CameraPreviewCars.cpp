#include "game/CameraPreviewCars.h"

#include "game/MusicListPanelCarCtrl.h"
#include "game/SettlementPanelCarCtrl.h"

namespace CarGame {

void CameraPreviewCars::OnMusicListPanelIsOpen(MusicListPanelCarCtrl* ctrl, bool open) {
    if (ctrl != nullptr) ctrl->OnMusicListPanelIsOpen(open);
}

// Wired to StorePanelCarCtrl::OnStorePanelIsOpen when it lands.
void CameraPreviewCars::OnStorePanelIsOpen(StorePanelCarCtrl* ctrl, bool open) {
    (void)ctrl;
    (void)open;
}

void CameraPreviewCars::OnSettlementPanelIsOpen(SettlementPanelCarCtrl* ctrl, bool show) {
    if (ctrl != nullptr) ctrl->OnStorePanelIsOpen(show);
}

}  // namespace CarGame
