/*
 * Builds the layout reader that ties six layout keys to the six RectTransform members of the
 * playing screen's Ctrl. Reading a layout only records the paths; the pointers are filled when the
 * Ctrl binds, and are null where a path finds no RectTransform.
 */
#include "ui/PlayingPanelCtrl.h"

#include "engine/ui/RectTransform.h"
#include "ui/GameCountDownPanel.h"
#include "ui/GameFailPanel.h"
#include "ui/GamePanel.h"
#include "ui/GamePausePanel.h"
#include "ui/GuideReadyPanel.h"
#include "ui/ReadyPanel.h"
#include "ui/framework/UICtrlLayout.h"

namespace CarGame {

engine::UiLayoutLoader::ComponentReader PlayingPanelCtrl::LayoutReader() {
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
