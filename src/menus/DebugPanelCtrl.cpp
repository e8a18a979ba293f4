/*
 * Builds the layout reader that fills the Ctrl's button and field pointers, which DebugPanel then
 * wires.
 */
#include "menus/DebugPanelCtrl.h"

#include "engine/ui/InputField.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

engine::UiLayoutLoader::ComponentReader DebugPanelCtrl::LayoutReader() {
    using C = DebugPanelCtrl;
    // Each name is paired with the member it fills; the members start out null, and DebugPanel
    // passes over the ones that stay so.
    return UICtrlLayout<C>()
        .Reference("BackBtn", &C::BackBtn)
        .Reference("CarUpAnimSpeed", &C::CarUpAnimSpeed)
        .Reference("CarDownAnimSpeed", &C::CarDownAnimSpeed)
        .Reference("CarMoveSpeed", &C::CarMoveSpeed)
        .Reference("CarDragMinDis", &C::CarDragMinDis)
        .Reference("CarRotationSpeed", &C::CarRotationSpeed)
        .Reference("CarRotationReturnSpeed", &C::CarRotationReturnSpeed)
        .Reference("CarRotationToZeroTime", &C::CarRotationToZeroTime)
        .Reader();
}

}  // namespace CarGame
