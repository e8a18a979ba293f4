/*
 * Runs the settings sub-page that holds the three switches and the buttons to other screens. The
 * layout reader only stores paths; ResolvePaths later turns them into button pointers, and Wire
 * attaches the click handlers while the component is enabled. A switch tap changes the setting in
 * PlayerDataMgr and then restyles the button from the stored value, while the other taps open a
 * panel or broadcast a page change.
 */
#include "menus/SettingOnePanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "foundation/EventManager.h"
#include "menus/CalibrationPanel.h"
#include "menus/RatingUsPanel.h"
#include "menus/SettingPanel.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;

// Attaching and detaching share this one path, so both use the same object and event type. A
// button the layout did not supply is null and is skipped. Wire binds its callbacks afresh on each
// call, so detaching relies on two bindings of the same object and method counting as equal.
void SetClick(engine::Component* button, const Click& callback, bool add) {
    if (button == nullptr) return;
    if (add)
        UIEvent::AddListener(button->GetGameObject(), kClick, callback);
    else
        UIEvent::RemoveListener(button->GetGameObject(), kClick, callback);
}

void Style(ButtonTransition* button, bool on) {
    if (button != nullptr) button->OnSetBtnStyle(on);
}
}  // namespace

void SettingOnePanel::Awake() {
    ResolvePaths();
}

void SettingOnePanel::OnEnable() {
    // Resolving must come before wiring: Wire skips null buttons yet still marks itself done, so a
    // button found afterwards would stay without a listener until the next disable and enable.
    ResolvePaths();
    Wire(true);
}

void SettingOnePanel::OnDisable() {
    Wire(false);
}

void SettingOnePanel::OnShowPanel(bool isShow) {
    GetGameObject().SetActive(isShow);
    // Settings may have changed while the sub-page was hidden, so the looks are refreshed at each
    // showing; hiding needs no refresh.
    if (isShow) RefreshSwitches();
}

void SettingOnePanel::RefreshSwitches() {
    // Resolving here as well means the looks do not depend on OnEnable having run first.
    ResolvePaths();
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    Style(m_VibrationBtn, player->OpenVibrate());
    // The member names mislead: m_SoundEffectBtn follows IsOpenSound and m_HittingSoundBtn follows
    // IsOpenEffectSound. The two tap handlers below keep the same pairing.
    Style(m_SoundEffectBtn, player->IsOpenSound());
    Style(m_HittingSoundBtn, player->IsOpenEffectSound());
}

void SettingOnePanel::OnVibrationSwitch(engine::PointerEventData&) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnSetVibrate();
    // The look comes from the stored value, not from inverting the button, so the two cannot drift
    // apart.
    Style(m_VibrationBtn, player->OpenVibrate());
}

void SettingOnePanel::OnSoundEffectSwitch(engine::PointerEventData&) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnSetSound();
    Style(m_SoundEffectBtn, player->IsOpenSound());
}

void SettingOnePanel::OnHittingSoundSwitch(engine::PointerEventData&) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnSetEffectSound();
    Style(m_HittingSoundBtn, player->IsOpenEffectSound());
}

void SettingOnePanel::OnRatePanel(engine::PointerEventData&) {
    // Without a UIManager the tap does nothing.
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanel<RatingUsPanel>();
}

void SettingOnePanel::OnCalibratePanel(engine::PointerEventData&) {
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanel<CalibrationPanel>();
}

void SettingOnePanel::OnAboutUsPanel(engine::PointerEventData&) {
    // No pointer to the parent page is needed: while enabled, SettingPanel receives this value in
    // OnPanelMgr, which hides this sub-page and shows the about one.
    EventManager::OnOpenSettingPanelSwitchNotify.BroadCastEvent(SettingPanel::kAboutPage);
}

// Attaches (on) or detaches every button's click listener, once each way.
void SettingOnePanel::Wire(bool on) {
    // Guards against a repeated enable. With two listeners on a switch, one tap would flip its
    // setting twice and leave it as it was.
    if (m_Wired == on) return;
    m_Wired = on;
    SetClick(m_VibrationBtn, Click::Bind(this, &SettingOnePanel::OnVibrationSwitch), on);
    SetClick(m_SoundEffectBtn, Click::Bind(this, &SettingOnePanel::OnSoundEffectSwitch), on);
    SetClick(m_HittingSoundBtn, Click::Bind(this, &SettingOnePanel::OnHittingSoundSwitch), on);
    SetClick(m_RateBtn, Click::Bind(this, &SettingOnePanel::OnRatePanel), on);
    SetClick(m_AboutUsBtn, Click::Bind(this, &SettingOnePanel::OnAboutUsPanel), on);
    SetClick(m_CalibrateBtn, Click::Bind(this, &SettingOnePanel::OnCalibratePanel), on);
}

void SettingOnePanel::ResolvePaths() {
    engine::GameObject& self = GetGameObject();
    // The three switches are looked up as ButtonTransition because Style needs that type; the rest
    // are plain UIButton. SetClick takes either as a Component.
    UIPath::Resolve<ButtonTransition>(self, m_Paths.vibration, m_VibrationBtn);
    UIPath::Resolve<ButtonTransition>(self, m_Paths.music, m_SoundEffectBtn);
    UIPath::Resolve<ButtonTransition>(self, m_Paths.effects, m_HittingSoundBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.rate, m_RateBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.aboutUs, m_AboutUsBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.calibrate, m_CalibrateBtn);
}

engine::UiLayoutLoader::ComponentReader SettingOnePanel::LayoutReader() {
    UIWidgetLayout<SettingOnePanel> layout;
    auto path = [&](const char* key, std::string Paths::*member) {
        // The inner lambda copies the member pointer, since the reader outlives this function;
        // layout is captured by reference only in the outer helper, which is used just here.
        layout.Path(key, [member](SettingOnePanel& p, std::string v) { p.m_Paths.*member = std::move(v); });
    };
    path("m_VibrationBtn", &Paths::vibration);
    path("m_SoundEffectBtn", &Paths::music);
    path("m_HittingSoundBtn", &Paths::effects);
    path("m_RateBtn", &Paths::rate);
    path("m_AboutUsBtn", &Paths::aboutUs);
    path("m_CalibrateBtn", &Paths::calibrate);
    return layout.Reader();
}

}  // namespace CarGame
