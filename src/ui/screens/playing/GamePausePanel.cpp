#include "ui/screens/playing/GamePausePanel.h"

#include "foundation/EventManager.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

GamePausePanel::GamePausePanel() {
    Ref("m_ContinueBtn", &m_ContinueBtn);
    Ref("m_BackBtn", &m_BackBtn);
    OnClick(&m_ContinueBtn, [] {
        EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::GameCountDown);
    });
    // Leaving a paused run keeps the result so far: it goes to the settlement.
    OnClick(&m_BackBtn, [] {
        EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
    });
}

engine::UiLayoutLoader::ComponentReader GamePausePanel::LayoutReader() {
    return PathLayout<GamePausePanel>({"m_ContinueBtn", "m_BackBtn"}).Reader();
}

}  // namespace CarGame
