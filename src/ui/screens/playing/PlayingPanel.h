// The playing screen: the managed panel over the driving game that owns the level's
// screen state, shows exactly one sub-panel for it (guide start, ready, HUD, pause,
// fail-and-revive, resume countdown), counts the collected notes of the speed-up meter,
// and closes itself to the home screen or to the settlement.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/UiLayoutLoader.h"
#include "foundation/GlobalEnum.h"
#include "ui/framework/UIBasePanel.h"

namespace CarGame {

class PlayingPanelCtrl;
class UIManager;

class PlayingPanel : public UIBasePanel {
public:
    // Where the home screen shows its native advert when reached from a song.
    static constexpr const char* kPlayingToHomeAd = "PlayingToHome";

    PlayingPanelCtrl* m_Ctrl = nullptr;
    GlobalEnum::PlayingPanelState m_PanelState = GlobalEnum::PlayingPanelState::None;

    explicit PlayingPanel(std::shared_ptr<UIOpenParameterBase> param);

    // Registers the handlers, then starts at the guide start screen for a player who has
    // not finished the guide, otherwise (advancing the ready counter) at the ready screen.
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Shows the state's sub-panel (every other one hidden, every time); the two closing
    // states close the panel and open the next screen.
    void OnPanelState(GlobalEnum::PlayingPanelState state);
    // Tells the level to clear itself, then closes as every panel does.
    void Close(std::function<void()> callBack = nullptr) override;

    // The home screen's opening step after a song: the native advert when it is ready.
    static void ShowPlayingToHomeAd();

    // Event handlers, registered with the Ctrl while the panel is open.
    void OnCommonNoteCollidedNotify();
    void OnGameFail();
    void OnCreateStageNotify();
    void OnBeginGame();
    void OnApplicationPauseNotify();
    void OnSwitchPlayingPanelState(GlobalEnum::PlayingPanelState state);
    void OnGameCountdownFinished();
    void OnReadyGame();
    void OnReviveNotify();

private:
    void RegisterEvents(PlayingPanelCtrl& ctrl);
    // Where the screen closes to: the settlement (opened by its name), or the home
    // screen, whose open action shows the advert for leaving a run.
    static void OpenSettlementPanel();
    static void OpenHomePanel();
};

// Lets screens that do not know the class open the playing screen by its name.
void RegisterPlayingPanels(UIManager& manager);

// The layout reader of the playing screen's Ctrl ("PlayingPanelCtrl").
void AddPlayingLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
