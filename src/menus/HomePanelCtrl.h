// The home screen's Ctrl: its three pages (each made from its own template under a
// holder of the home layout), the page buttons and the song list's back-to-top button.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
class RectTransform;
}

namespace CarGame {

class ButtonTransition;
class HomeCategoryTabsCtrl;
class MusicListPanel;
class SettingPanel;
class StorePanel;
class UIButton;

class HomePanelCtrl : public UIBasePanelCtrl {
public:
    // The page templates, made under the holders the layout names.
    static constexpr const char* kMusicListPage = "ui/MusicListPanel";
    static constexpr const char* kStorePage = "ui/StorePanel";
    static constexpr const char* kSettingPage = "ui/SettingPanel";

    CarGame::MusicListPanel* MusicListPanel = nullptr;
    CarGame::StorePanel* StorePanel = nullptr;
    CarGame::SettingPanel* SettingPanel = nullptr;
    ButtonTransition* StoreBtn = nullptr;
    ButtonTransition* MusicListBtn = nullptr;
    ButtonTransition* SettingBtn = nullptr;
    UIButton* BackTopBtn = nullptr;
    // The category tabs of the song list, shown with that page.
    HomeCategoryTabsCtrl* CategoryTabs = nullptr;

    // Reads the Ctrl from a layout ("HomePanelCtrl"): the holders of the three pages
    // ("MusicListPanel", "StorePanel", "SettingPanel") and the buttons, by path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnBound() override;

private:
    // Where each page's template is made.
    engine::RectTransform* m_MusicListHolder = nullptr;
    engine::RectTransform* m_StoreHolder = nullptr;
    engine::RectTransform* m_SettingHolder = nullptr;
};

}  // namespace CarGame
