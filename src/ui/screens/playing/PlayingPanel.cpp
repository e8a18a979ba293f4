/*
 * Acts as the state machine of the playing screen: one PlayingPanelState decides which sub-panel
 * is shown, and game events move it from state to state. Opening picks the guide or the normal
 * ready screen, readiness hides them all, and the start of the run shows the HUD. Continuing from
 * a pause and reviving both go through the countdown, whose end is broadcast as a regain that
 * brings the HUD back. The two closing states show no sub-panel; they clear the game and open the
 * settlement or home panel. The handlers also keep the note count and the speed-up meter in
 * GameDataMgr.
 */
#include "ui/screens/playing/PlayingPanel.h"

#include "menus/HomePanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/GameCountDownPanel.h"
#include "ui/screens/playing/GameFailPanel.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/GamePausePanel.h"
#include "ui/screens/playing/GuideReadyPanel.h"
#include "ui/screens/playing/HudPopups.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"
#include "ui/screens/playing/ReadyPanel.h"
#include "ui/screens/playing/ReadyStorePanel.h"
#include "ui/widgets/CombeNum.h"

namespace CarGame {

using State = GlobalEnum::PlayingPanelState;

namespace {
// A sub-panel reference that is null is skipped, so the remaining ones still switch.
void ShowSubPanel(PlayingSubPanel* panel, bool isShow) {
    if (panel != nullptr) panel->OnShowPanel(isShow);
}
}  // namespace

PlayingPanel::PlayingPanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::PlayingPanel), std::move(param)) {}

void PlayingPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    // No template yet: its arrival opens the panel again.
    if (mPanelRoot == nullptr) return;
    // Must come before RegisterEvents and OnPanelState, which work through m_Ctrl. A controller of
    // another type leaves it null, and the panel then stays without handlers or a state.
    m_Ctrl = dynamic_cast<PlayingPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a PlayingPanelCtrl");
        return;
    }
    // Opening an open panel again must not register the handlers twice.
    m_Ctrl->RemoveAllListener();
    RegisterEvents(*m_Ctrl);

    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // A guided first play skips OnChangeReadyGameNum. Without player data the normal ready screen
    // is used.
    if (player != nullptr && player->IsGuide()) {
        OnPanelState(State::GuideReady);
    } else {
        GameDataMgr::Instance()->OnChangeReadyGameNum();
        OnPanelState(State::Ready);
    }
}

// The subscriptions are handed to the controller, so that RemoveAllListener in OnOpen can drop
// them before they are made again.
void PlayingPanel::RegisterEvents(PlayingPanelCtrl& ctrl) {
    using EM = EventManager;
    ctrl.AutoRelease(EM::OnCommonNoteCollidedNotify.Subscribe(
        Action<>::Bind(this, &PlayingPanel::OnCommonNoteCollidedNotify)));
    ctrl.AutoRelease(EM::OnGameFail.Subscribe(Action<>::Bind(this, &PlayingPanel::OnGameFail)));
    ctrl.AutoRelease(
        EM::OnCreateStageNotify.Subscribe(Action<>::Bind(this, &PlayingPanel::OnCreateStageNotify)));
    ctrl.AutoRelease(EM::OnBeginGame.Subscribe(Action<>::Bind(this, &PlayingPanel::OnBeginGame)));
    // A regain shares the handler of a fresh start: both lead to State::Game.
    ctrl.AutoRelease(EM::OnRegainGameNotify.Subscribe(Action<>::Bind(this, &PlayingPanel::OnBeginGame)));
    ctrl.AutoRelease(EM::OnApplicationPauseNotify.Subscribe(
        Action<>::Bind(this, &PlayingPanel::OnApplicationPauseNotify)));
    ctrl.AutoRelease(EM::OnSwitchPlayingPanelState.Subscribe(
        Action<State>::Bind(this, &PlayingPanel::OnSwitchPlayingPanelState)));
    ctrl.AutoRelease(
        EM::OnGameCountdownFinished.Subscribe(Action<>::Bind(this, &PlayingPanel::OnGameCountdownFinished)));
    ctrl.AutoRelease(EM::OnReadyGame.Subscribe(Action<>::Bind(this, &PlayingPanel::OnReadyGame)));
    ctrl.AutoRelease(EM::OnReviveNotify.Subscribe(Action<>::Bind(this, &PlayingPanel::OnReviveNotify)));
}

// The one place where the state changes. None and the two closing states match no sub-panel, so
// each of those switches hides them all.
void PlayingPanel::OnPanelState(State state) {
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->HideBannerView();
    // Set before the sub-panels are told, so an event raised by one of their show steps already
    // meets the new state.
    m_PanelState = state;
    if (m_Ctrl != nullptr) {
        // Every sub-panel is told on every switch, in this order, so each hide step runs
        // and the target's show step runs again even when it was already shown.
        ShowSubPanel(m_Ctrl->GuideReadyPanel, state == State::GuideReady);
        ShowSubPanel(m_Ctrl->ReadyPanel, state == State::Ready);
        ShowSubPanel(m_Ctrl->GamePanel, state == State::Game);
        ShowSubPanel(m_Ctrl->GamePausePanel, state == State::GamePause);
        ShowSubPanel(m_Ctrl->GameFailPanel, state == State::GameFail);
        ShowSubPanel(m_Ctrl->GameCountDownPanel, state == State::GameCountDown);
    }
    // Closing comes after the hide steps above. The callbacks capture nothing, so they do not
    // depend on this panel still existing when they run.
    if (state == State::CloseToSettlement)
        Close([] { OpenSettlementPanel(); });
    else if (state == State::CloseToHome)
        Close([] { OpenHomePanel(); });
}

// The game is told to clear before the base class closes the panel, and so before the base can run
// the callback that opens the next screen.
void PlayingPanel::Close(std::function<void()> callBack) {
    EventManager::OnClearGameNotify.BroadCastEvent();
    UIBasePanel::Close(std::move(callBack));
}

// Given to HomePanel::Open as a callback by OpenHomePanel. Without an ad manager or an available
// ad it does nothing.
void PlayingPanel::ShowPlayingToHomeAd() {
    VelbriskADManager* ads = VelbriskADManager::instance;
    if (ads != nullptr && ads->IsAvailableNative(kPlayingToHomeAd)) ads->ShowNative(kPlayingToHomeAd);
}

void PlayingPanel::OpenSettlementPanel() {
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanelByName(UIConst::SettlementPanel);
}

void PlayingPanel::OpenHomePanel() {
    HomePanel::Open(&PlayingPanel::ShowPlayingToHomeAd);
}

// Each note counts as a stone, but the speed-up meter stops at SpeedUpNeedNoteNum: notes taken
// while it is full leave it unchanged, so it is not written again.
void PlayingPanel::OnCommonNoteCollidedNotify() {
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnAddStoneNum(data->StoneNum() + 1);
    if (data->SpeedUpNum() < GameDataMgr::SpeedUpNeedNoteNum)
        data->OnChangeSpeedUpNum(data->SpeedUpNum() + 1);
}

void PlayingPanel::OnGameFail() {
    OnPanelState(State::GameFail);
}

// A new stage starts with an empty meter, whatever the last one left in it.
void PlayingPanel::OnCreateStageNotify() {
    GameDataMgr::Instance()->OnChangeSpeedUpNum(0);
}

// Runs at the start and again after every resume countdown, so OnChangeGuideState can be called
// several times in one run.
void PlayingPanel::OnBeginGame() {
    OnPanelState(State::Game);
    if (PlayerDataMgr* player = PlayerDataMgr::Instance()) player->OnChangeGuideState();
}

void PlayingPanel::OnApplicationPauseNotify() {
    // Relies on the numeric order of PlayingPanelState: only values above Ready turn into a pause.
    // Moving or inserting an enumerator changes which screens an application pause replaces.
    if (static_cast<int>(m_PanelState) > static_cast<int>(State::Ready)) OnPanelState(State::GamePause);
}

void PlayingPanel::OnSwitchPlayingPanelState(State state) {
    OnPanelState(state);
}

void PlayingPanel::OnGameCountdownFinished() {
    // This panel subscribes to the same event, so the broadcast also comes back to OnBeginGame and
    // shows the HUD; no direct switch is needed here.
    EventManager::OnRegainGameNotify.BroadCastEvent();
}

void PlayingPanel::OnReadyGame() {
    // Hides the ready or guide screen; the HUD waits for OnBeginGame.
    OnPanelState(State::None);
}

void PlayingPanel::OnReviveNotify() {
    // A revived run does not resume at once: it takes the same countdown as the pause screen's
    // continue button.
    OnPanelState(State::GameCountDown);
}

void RegisterPlayingPanels(UIManager& manager) {
    manager.RegisterPanelType<PlayingPanel>(std::string(UIConst::PlayingPanel));
}

// Each key is the component name a layout uses, so it must match the layout's spelling. Assigning
// replaces a reader already stored under that key. A new sub-panel that is read from a layout
// needs its entry here.
void AddPlayingLayoutReaders(engine::UiLayoutLoader::Options& options) {
    options.extraComponents["PlayingPanelCtrl"] = PlayingPanelCtrl::LayoutReader();
    options.extraComponents["GuideReadyPanel"] = GuideReadyPanel::LayoutReader();
    options.extraComponents["ReadyPanel"] = ReadyPanel::LayoutReader();
    options.extraComponents["ReadyStorePanel"] = ReadyStorePanel::LayoutReader();
    options.extraComponents["GamePausePanel"] = GamePausePanel::LayoutReader();
    options.extraComponents["GameCountDownPanel"] = GameCountDownPanel::LayoutReader();
    options.extraComponents["GameFailPanel"] = GameFailPanel::LayoutReader();
    options.extraComponents["GamePanel"] = GamePanel::LayoutReader();
    options.extraComponents["CombeNum"] = CombeNum::LayoutReader();
    options.extraComponents["HudPopups"] = HudPopups::LayoutReader();
}

}  // namespace CarGame
