/*
 * Runs the home screen as one panel with three pages: song list, store and settings. Open passes
 * an action in a HomePanelParam to UIManager; OnOpen then takes the Ctrl from the template,
 * subscribes to two events, wires the buttons and shows the song list before running that action.
 * Page switches go through the three Show methods, which set button looks, show or hide the pages
 * and broadcast whether list and store are open. Close, also triggered when a song is started,
 * takes the button listeners off and reports both pages closed.
 */
#include "menus/HomePanel.h"

#include "audio_fx/EffectsMgr.h"
#include "content/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "menus/HomeCategoryTabItem.h"
#include "menus/HomeCategoryTabsCtrl.h"
#include "menus/HomePanelCtrl.h"
#include "menus/HomePanelParam.h"
#include "menus/MusicListPanel.h"
#include "menus/PlayerTitleDataCtrl.h"
#include "menus/SettingPanel.h"
#include "menus/StorePanel.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;

void SetStyle(ButtonTransition* button, bool selected) {
    if (button != nullptr) button->OnSetBtnStyle(selected);
}
}  // namespace

HomePanel::HomePanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::HomePanel), std::move(param)) {}

void HomePanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    // No template yet: its arrival opens the panel again.
    if (mPanelRoot == nullptr) return;
    m_Ctrl = dynamic_cast<HomePanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, mUiname + ": the template's Ctrl is not a HomePanelCtrl");
        return;
    }
    // Opening an open panel again must not register anything twice.
    m_Ctrl->RemoveAllListener();
    // AutoRelease leaves these subscriptions with the Ctrl, whose RemoveAllListener above drops
    // them; the button listeners are tracked apart, by m_Listening.
    m_Ctrl->AutoRelease(
        EventManager::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(this, &HomePanel::OnMusicItemPlayGame)));
    m_Ctrl->AutoRelease(
        EventManager::OnShowBackTopNotify.Subscribe(Action<bool>::Bind(this, &HomePanel::OnShowBackTopNotify)));
    AddButtonListeners();
    ShowMusicListPage();
    // One above the panel's own order, so that the effect is drawn over it.
    if (EffectsMgr* fx = EffectsMgr::Instance())
        fx->PlayEffects(GlobalEnum::EffectsType::Home, SortingOrder() + 1, engine::Vector3::Zero(), false);
    // Runs after the song list page is up, so an action that picks another page is not undone by
    // the default. A null parameter or one of another type gives a null cast and no action.
    if (auto* home = dynamic_cast<HomePanelParam*>(param.get()); home != nullptr && home->OpenAction)
        home->OpenAction();
    NetworkManager::OnLogEvent("Show_Home");
}

void HomePanel::Close(std::function<void()> callBack) {
    UIBasePanel::Close(std::move(callBack));
    RemoveButtonListeners();
    // No field records which page is up, so both are reported closed.
    EventManager::OnMusicListPanelIsOpen.BroadCastEvent(false);
    EventManager::OnStorePanelIsOpen.BroadCastEvent(false);
    if (EffectsMgr* fx = EffectsMgr::Instance()) fx->StopEffects(GlobalEnum::EffectsType::Home);
}

void HomePanel::AddButtonListeners() {
    // Clears an earlier round first, so a repeat call still leaves one listener per button.
    RemoveButtonListeners();
    if (m_Ctrl == nullptr) return;
    if (m_Ctrl->StoreBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->StoreBtn->GetGameObject(), kClick, Click::Bind(this, &HomePanel::OnStoreBtn));
    if (m_Ctrl->MusicListBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->MusicListBtn->GetGameObject(), kClick,
                             Click::Bind(this, &HomePanel::OnMusicListBtn));
    if (m_Ctrl->SettingBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->SettingBtn->GetGameObject(), kClick, Click::Bind(this, &HomePanel::OnSettingBtn));
    if (m_Ctrl->BackTopBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->BackTopBtn->GetGameObject(), kClick, Click::Bind(this, &HomePanel::OnBackTopBtn));
    m_Listening = true;
}

void HomePanel::RemoveButtonListeners() {
    if (!m_Listening || m_Ctrl == nullptr) return;
    m_Listening = false;
    // Add and remove must name the same button, trigger and method; a button added to one list
    // belongs in the other.
    if (m_Ctrl->StoreBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->StoreBtn->GetGameObject(), kClick, Click::Bind(this, &HomePanel::OnStoreBtn));
    if (m_Ctrl->MusicListBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->MusicListBtn->GetGameObject(), kClick,
                                Click::Bind(this, &HomePanel::OnMusicListBtn));
    if (m_Ctrl->SettingBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->SettingBtn->GetGameObject(), kClick,
                                Click::Bind(this, &HomePanel::OnSettingBtn));
    if (m_Ctrl->BackTopBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->BackTopBtn->GetGameObject(), kClick,
                                Click::Bind(this, &HomePanel::OnBackTopBtn));
}

void HomePanel::OnMusicListBtn(engine::PointerEventData&) { ShowMusicListPage(); }
void HomePanel::OnStoreBtn(engine::PointerEventData&) { ShowStorePage(); }
void HomePanel::OnSettingBtn(engine::PointerEventData&) { ShowSettingPage(); }

void HomePanel::OnBackTopBtn(engine::PointerEventData&) {
    if (m_Ctrl != nullptr && m_Ctrl->MusicListPanel != nullptr) m_Ctrl->MusicListPanel->OnBackTop();
}

// Each page switch hides the two other pages, then shows its own; the page buttons take
// the selected look for the page shown. Pressing the shown page's button sets it up anew.
void HomePanel::ShowMusicListPage() {
    if (m_Ctrl == nullptr) return;
    SetStyle(m_Ctrl->StoreBtn, false);
    if (m_Ctrl->StorePanel != nullptr) m_Ctrl->StorePanel->OnShowPanel(false);
    // Sent even if the store was not open, as on the first opening, so handlers must bear a
    // repeated false.
    EventManager::OnStorePanelIsOpen.BroadCastEvent(false);
    SetStyle(m_Ctrl->MusicListBtn, true);
    if (m_Ctrl->MusicListPanel != nullptr) m_Ctrl->MusicListPanel->OnShowPanel(true);
    EventManager::OnMusicListPanelIsOpen.BroadCastEvent(true);
    SetStyle(m_Ctrl->SettingBtn, false);
    if (m_Ctrl->SettingPanel != nullptr) m_Ctrl->SettingPanel->OnShowPanel(false);
}

void HomePanel::ShowStorePage() {
    if (m_Ctrl == nullptr) return;
    SetStyle(m_Ctrl->MusicListBtn, false);
    if (m_Ctrl->MusicListPanel != nullptr) m_Ctrl->MusicListPanel->OnShowPanel(false);
    // The old page is reported closed before the new one is reported open: going from list to
    // store gives list false, then store true.
    EventManager::OnMusicListPanelIsOpen.BroadCastEvent(false);
    SetStyle(m_Ctrl->StoreBtn, true);
    if (m_Ctrl->StorePanel != nullptr) m_Ctrl->StorePanel->OnShowPanel(true);
    EventManager::OnStorePanelIsOpen.BroadCastEvent(true);
    SetStyle(m_Ctrl->SettingBtn, false);
    if (m_Ctrl->SettingPanel != nullptr) m_Ctrl->SettingPanel->OnShowPanel(false);
}

void HomePanel::ShowSettingPage() {
    if (m_Ctrl == nullptr) return;
    SetStyle(m_Ctrl->MusicListBtn, false);
    if (m_Ctrl->MusicListPanel != nullptr) m_Ctrl->MusicListPanel->OnShowPanel(false);
    EventManager::OnMusicListPanelIsOpen.BroadCastEvent(false);
    SetStyle(m_Ctrl->StoreBtn, false);
    if (m_Ctrl->StorePanel != nullptr) m_Ctrl->StorePanel->OnShowPanel(false);
    // Both other pages are reported closed and nothing is reported open, as the settings page has
    // no event of its own.
    EventManager::OnStorePanelIsOpen.BroadCastEvent(false);
    SetStyle(m_Ctrl->SettingBtn, true);
    if (m_Ctrl->SettingPanel != nullptr) m_Ctrl->SettingPanel->OnShowPanel(true);
}

void HomePanel::OnShowBackTopNotify(bool show) {
    if (m_Ctrl == nullptr || m_Ctrl->BackTopBtn == nullptr) return;
    // Scaled to nothing instead of deactivated, so the button's object and its click listener stay
    // in place.
    m_Ctrl->BackTopBtn->GetTransform().SetLocalScale(show ? engine::Vector3::One() : engine::Vector3::Zero());
}

// Raised by a play button such as the daily entry's; the song id is not needed to close.
void HomePanel::OnMusicItemPlayGame(int) { Close(nullptr); }

void HomePanel::Open(std::function<void()> openAction) {
    UIManager* ui = UIManager::Instance();
    // Without a UIManager the action is dropped, not run later.
    if (ui == nullptr) return;
    auto param = std::make_shared<HomePanelParam>();
    // The action travels in the parameter because the panel may open later, once its template has
    // arrived; OnOpen runs it then.
    param->OpenAction = std::move(openAction);
    ui->OpenPanelByName(UIConst::HomePanel, param);
}

void RegisterHomePanels(UIManager& manager) {
    // The name must be the one Open asks for and the constructor gives the base.
    manager.RegisterPanelType<HomePanel>(std::string(UIConst::HomePanel));
}

void AddHomeLayoutReaders(engine::UiLayoutLoader::Options& options) {
    // The keys are the component names used in layouts, so they have to be in the options before
    // such a layout is loaded.
    options.extraComponents["HomePanelCtrl"] = HomePanelCtrl::LayoutReader();
    options.extraComponents["PlayerTitleDataCtrl"] = PlayerTitleDataCtrl::LayoutReader();
    options.extraComponents["HomeCategoryTabsCtrl"] = HomeCategoryTabsCtrl::LayoutReader();
    options.extraComponents["HomeCategoryTabItem"] = HomeCategoryTabItem::LayoutReader();
}

}  // namespace CarGame
