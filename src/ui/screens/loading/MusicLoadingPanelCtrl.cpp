/*
 * Maps layout keys to the members of the song loading screen's Ctrl, so that its widgets come from
 * the layout and not from lookups in code.
 */
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/UICtrlLayout.h"

namespace CarGame {

// The key "MusciName" is spelled like its member. The three progress entries fill members
// inherited from the base Ctrl.
engine::UiLayoutLoader::ComponentReader MusicLoadingPanelCtrl::LayoutReader() {
    return UICtrlLayout<MusicLoadingPanelCtrl>()
        .Reference("ProgressNum", &MusicLoadingPanelCtrl::ProgressNum)
        .Int("ProgressBgRectWidth", &MusicLoadingPanelCtrl::ProgressBgRectWidth)
        .Reference("ProgressRect", &MusicLoadingPanelCtrl::ProgressRect)
        .Reference("MusicIcon", &MusicLoadingPanelCtrl::MusicIcon)
        .Reference("MusciName", &MusicLoadingPanelCtrl::MusciName)
        .Reference("SingerName", &MusicLoadingPanelCtrl::SingerName)
        .Reference("BackBtn", &MusicLoadingPanelCtrl::BackBtn)
        .Reader();
}

}  // namespace CarGame
