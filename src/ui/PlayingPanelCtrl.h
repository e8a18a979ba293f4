// The playing screen's Ctrl: the six sub-panels shown one at a time over the driving
// game, all children of the panel root.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/UIBasePanelCtrl.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace CarGame {

class PlayingPanelCtrl : public UIBasePanelCtrl {
public:
    // Shown by scale one, hidden by scale zero.
    engine::RectTransform* GuideReadyPanel = nullptr;
    engine::RectTransform* ReadyPanel = nullptr;
    engine::RectTransform* GamePanel = nullptr;
    engine::RectTransform* GamePausePanel = nullptr;
    engine::RectTransform* GameFailPanel = nullptr;
    engine::RectTransform* GameCountDownPanel = nullptr;

    // Reads the Ctrl from a layout ("PlayingPanelCtrl"): each sub-panel by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
