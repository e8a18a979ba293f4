/*
 * Maps the layout's names to the Ctrl's fields, two references and the bar's width; UISceneBuilder
 * registers the resulting reader with the options for layout files.
 */
#include "ui/screens/loading/LoadingPanelCtrl.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/UICtrlLayout.h"

namespace CarGame {

engine::UiLayoutLoader::ComponentReader LoadingPanelCtrl::LayoutReader() {
    return UICtrlLayout<LoadingPanelCtrl>()
        .Reference("ProgressNum", &LoadingPanelCtrl::ProgressNum)
        .Int("ProgressBgRectWidth", &LoadingPanelCtrl::ProgressBgRectWidth)
        .Reference("ProgressRect", &LoadingPanelCtrl::ProgressRect)
        .Reader();
}

}  // namespace CarGame
