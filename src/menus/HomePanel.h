// The home screen between levels: three pages, one shown at a time (the song list, the
// car store, the settings), the category tabs of the song list, the back-to-top button,
// and the home background effect. Starting a song closes it.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanel.h"

namespace engine {
struct PointerEventData;
}

namespace CarGame {

class HomePanelCtrl;
class UIManager;

class HomePanel : public UIBasePanel {
public:
    HomePanelCtrl* m_Ctrl = nullptr;

    explicit HomePanel(std::shared_ptr<UIOpenParameterBase> param);

    // Opens on the song list page, starts the background effect, runs the parameter's
    // open action, and reports "Show_Home".
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Closes as every panel does; the pages' 3D cars are put away and the effect stops.
    void Close(std::function<void()> callBack = nullptr) override;

    void OnMusicListBtn(engine::PointerEventData& data);
    void OnStoreBtn(engine::PointerEventData& data);
    void OnSettingBtn(engine::PointerEventData& data);
    void OnBackTopBtn(engine::PointerEventData& data);
    // The page switches themselves, also used without a click.
    void ShowMusicListPage();
    void ShowStorePage();
    void ShowSettingPage();

    void OnShowBackTopNotify(bool show);
    void OnMusicItemPlayGame(int id);

    // The way every screen goes home: opens the home screen with an open action (none
    // for a plain return).
    static void Open(std::function<void()> openAction = nullptr);

private:
    void AddButtonListeners();
    void RemoveButtonListeners();
    bool m_Listening = false;
};

// Lets other screens open the home screen by its name.
void RegisterHomePanels(UIManager& manager);
// The layout readers of the home screen and its tab row.
void AddHomeLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
