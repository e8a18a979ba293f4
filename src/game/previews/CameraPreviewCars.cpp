/*
 * Passes the camera controller's open and show flags on to the three preview-car controllers,
 * unchanged; a call with a null controller is dropped, so a menu without its preview view needs no
 * check by the caller.
 */
#include "game/previews/CameraPreviewCars.h"

#include "game/previews/MusicListPanelCarCtrl.h"
#include "game/previews/SettlementPanelCarCtrl.h"
#include "game/previews/StorePanelCarCtrl.h"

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
