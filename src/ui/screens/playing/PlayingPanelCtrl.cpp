/*
 * Maps the field names used in a layout to the sub-panel pointers of the Ctrl, so that the playing
 * screen can reach each sub-panel through a typed member.
 */
#include "ui/screens/playing/PlayingPanelCtrl.h"

#include "engine/ui/RectTransform.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/screens/playing/GameCountDownPanel.h"
#include "ui/screens/playing/GameFailPanel.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/GamePausePanel.h"
#include "ui/screens/playing/GuideReadyPanel.h"
#include "ui/screens/playing/ReadyPanel.h"

namespace CarGame {

engine::UiLayoutLoader::ComponentReader PlayingPanelCtrl::LayoutReader() {
    // Each string is the field name a layout gives, so renaming one here means renaming it in the
    // layouts too.
    return UICtrlLayout<PlayingPanelCtrl>()
        .Reference("GuideReadyPanel", &PlayingPanelCtrl::GuideReadyPanel)
        .Reference("ReadyPanel", &PlayingPanelCtrl::ReadyPanel)
        .Reference("GamePanel", &PlayingPanelCtrl::GamePanel)
        .Reference("GamePausePanel", &PlayingPanelCtrl::GamePausePanel)
        .Reference("GameFailPanel", &PlayingPanelCtrl::GameFailPanel)
        .Reference("GameCountDownPanel", &PlayingPanelCtrl::GameCountDownPanel)
        .Reader();
}

}  // namespace CarGame
