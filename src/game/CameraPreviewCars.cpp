/*
 * Hands each open or show flag straight to the given controller and skips a null one, so the
 * camera controller need not check which preview views have been wired up.
 */
#include "game/CameraPreviewCars.h"

#include "game/MusicListPanelCarCtrl.h"
#include "game/SettlementPanelCarCtrl.h"
#include "game/StorePanelCarCtrl.h"

namespace CarGame {

void CameraPreviewCars::OnMusicListPanelIsOpen(MusicListPanelCarCtrl* ctrl, bool open) {
    if (ctrl != nullptr) ctrl->OnMusicListPanelIsOpen(open);
}

void CameraPreviewCars::OnStorePanelIsOpen(StorePanelCarCtrl* ctrl, bool open) {
    if (ctrl != nullptr) ctrl->OnStorePanelIsOpen(open);
}

void CameraPreviewCars::OnSettlementPanelIsOpen(SettlementPanelCarCtrl* ctrl, bool show) {
    if (ctrl != nullptr) ctrl->OnStorePanelIsOpen(show);
}

}  // namespace CarGame
