// The settings page of the home screen: two sub-pages, the switches with the rating
// button first, the about sub-page second, exchanged through
// OnOpenSettingPanelSwitchNotify while the page is active.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/IRelease.h"

namespace CarGame {

class SettingOnePanel;
class SettingTwoPanel;
class UIManager;

class SettingPanel : public engine::Component {
public:
    // The states OnPanelMgr takes.
    static constexpr int kFirstPage = 0;
    static constexpr int kAboutPage = 1;

    SettingOnePanel* m_OnePanel = nullptr;
    SettingTwoPanel* m_TwoPanel = nullptr;

    // Activates or deactivates the page; shown, it logs "Show_Settings" and starts on the
    // first sub-page.
    void OnShowPanel(bool isShow);
    // Shows the first sub-page for kFirstPage, the about sub-page for kAboutPage, each
    // hidden otherwise.
    void OnPanelMgr(int state);

    // Reads the page from a layout ("SettingPanel": "m_OnePanel", "m_TwoPanel" as paths).
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolvePaths();

    std::string m_OnePath;
    std::string m_TwoPath;
    std::unique_ptr<IRelease> m_SwitchNotify;
};

// Lets screens open the rating prompt, the debug panel and the calibration screen by
// their names.
void RegisterSettingPanels(UIManager& manager);

// The layout readers of the settings page, its sub-pages, the rating prompt, the debug
// panel and the calibration screen.
void AddSettingLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
