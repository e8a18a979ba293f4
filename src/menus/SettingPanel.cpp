/*
 * Shows one of two sub-pages according to a state number. The state comes either straight from
 * OnShowPanel or from a broadcast by a sub-page, which is heard only while this component is
 * enabled. The two free functions at the end make the settings panels known to the UIManager and
 * their layout readers known to the layout loader.
 */
#include "menus/SettingPanel.h"

#include <utility>

#include "content/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "menus/CalibrationPanel.h"
#include "menus/CalibrationPanelCtrl.h"
#include "menus/DebugPanel.h"
#include "menus/DebugPanelCtrl.h"
#include "menus/RatingUsPanel.h"
#include "menus/RatingUsPanelCtrl.h"
#include "menus/SettingOnePanel.h"
#include "menus/SettingTwoPanel.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

void SettingPanel::Awake() {
    ResolvePaths();
}

void SettingPanel::OnEnable() {
    ResolvePaths();
    // The null test keeps it to one subscription; a second one would run OnPanelMgr twice for each
    // broadcast.
    if (m_SwitchNotify == nullptr)
        m_SwitchNotify = EventManager::OnOpenSettingPanelSwitchNotify.Subscribe(
            Action<int>::Bind(this, &SettingPanel::OnPanelMgr));
}

void SettingPanel::OnDisable() {
    if (m_SwitchNotify != nullptr) {
        m_SwitchNotify->Release();
        // Clearing the handle after its release is what lets the next OnEnable subscribe again.
        m_SwitchNotify.reset();
    }
}

void SettingPanel::OnShowPanel(bool isShow) {
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    NetworkManager::OnLogEvent("Show_Settings");
    // A page last left on the about sub-page is put back to the first one here.
    OnPanelMgr(kFirstPage);
}

void SettingPanel::OnPanelMgr(int state) {
    ResolvePaths();
    // Both sub-pages are set on every call, so they are never both shown: state 1 hides the first
    // and shows the second, and a state other than 0 or 1 hides both.
    if (m_OnePanel != nullptr) m_OnePanel->OnShowPanel(state == kFirstPage);
    if (m_TwoPanel != nullptr) m_TwoPanel->OnShowPanel(state == kAboutPage);
}

void SettingPanel::ResolvePaths() {
    engine::GameObject& self = GetGameObject();
    UIPath::Resolve<SettingOnePanel>(self, m_OnePath, m_OnePanel);
    UIPath::Resolve<SettingTwoPanel>(self, m_TwoPath, m_TwoPanel);
}

engine::UiLayoutLoader::ComponentReader SettingPanel::LayoutReader() {
    // The setters only store the paths; ResolvePaths looks the sub-pages up later.
    return UIWidgetLayout<SettingPanel>()
        .Path("m_OnePanel", [](SettingPanel& p, std::string v) { p.m_OnePath = std::move(v); })
        .Path("m_TwoPanel", [](SettingPanel& p, std::string v) { p.m_TwoPath = std::move(v); })
        .Reader();
}

void RegisterSettingPanels(UIManager& manager) {
    // OpenPanel calls name only the panel type, so each type a settings button opens needs its
    // registration here.
    manager.RegisterPanelType<RatingUsPanel>(std::string(UIConst::RatingUsPanel));
    manager.RegisterPanelType<DebugPanel>(std::string(UIConst::DebugPanel));
    manager.RegisterPanelType<CalibrationPanel>(std::string(UIConst::CalibrationPanel));
}

void AddSettingLayoutReaders(engine::UiLayoutLoader::Options& options) {
    // The keys are the component names that layouts use, so renaming one means changing the
    // layouts too.
    options.extraComponents["SettingPanel"] = SettingPanel::LayoutReader();
    options.extraComponents["SettingOnePanel"] = SettingOnePanel::LayoutReader();
    options.extraComponents["SettingTwoPanel"] = SettingTwoPanel::LayoutReader();
    options.extraComponents["RatingUsPanelCtrl"] = RatingUsPanelCtrl::LayoutReader();
    options.extraComponents["DebugPanelCtrl"] = DebugPanelCtrl::LayoutReader();
    options.extraComponents["CalibrationPanelCtrl"] = CalibrationPanelCtrl::LayoutReader();
}

}  // namespace CarGame
