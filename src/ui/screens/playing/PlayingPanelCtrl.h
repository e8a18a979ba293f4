// The playing screen's Ctrl: the six sub-panels shown one at a time over the driving
// game, all children of the panel root.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace CarGame {

class GuideReadyPanel;
class ReadyPanel;
class GamePausePanel;
class GameCountDownPanel;
class GameFailPanel;
class GamePanel;

class PlayingPanelCtrl : public UIBasePanelCtrl {
public:
    // Each told to show or hide on every state switch.
    CarGame::GuideReadyPanel* GuideReadyPanel = nullptr;
    CarGame::ReadyPanel* ReadyPanel = nullptr;
    CarGame::GamePausePanel* GamePausePanel = nullptr;
    CarGame::GameCountDownPanel* GameCountDownPanel = nullptr;
    CarGame::GameFailPanel* GameFailPanel = nullptr;
    CarGame::GamePanel* GamePanel = nullptr;

    // Reads the Ctrl from a layout ("PlayingPanelCtrl"): each sub-panel by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
