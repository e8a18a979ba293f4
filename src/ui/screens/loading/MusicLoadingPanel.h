// The song loading screen: its open action chooses the song and starts loading its chart
// and audio; it shows the song's cover, name and singer and the progress, and its close
// action opens the playing screen. The back button cancels the loading and goes home.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/UiEvent.h"
#include "ui/screens/loading/LoadingPanelBase.h"
#include "ui/screens/loading/MusicLoadingPanelParam.h"

namespace engine {
struct Sprite;
}

namespace CarGame {

class MusicLoadingPanelCtrl;

class MusicLoadingPanel : public LoadingPanelBase {
public:
    // The default cover, shown until the song's own cover arrives.
    static constexpr const char* kDefaultCoverAddress = "Image_Cover";

    MusicLoadingPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<MusicLoadingPanelParam> m_Param;

    explicit MusicLoadingPanel(std::shared_ptr<UIOpenParameterBase> param);

    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    void Close(std::function<void()> callBack = nullptr) override;

    // The loading can no longer be cancelled: the back button is hidden until the
    // screen opens again.
    void OnHideBackBtnNotify();
    // Cancels the song loading: the playing screen will not open, and the screen closes
    // to the home screen.
    void OnBackBtn();

private:
    void ShowSong();
    void OnDefaultCoverLoaded(std::shared_ptr<const engine::Sprite> sprite);

    // Seam: the song's own cover is asked of NetworkManager.LoadMusicIcon(cover, ...)
    // here once the content service's cover requests exist; until then the default
    // cover stays.
    void RequestSongCover(int cover);
    // Seam: the MusicLoadingFx effect (sorting order SortingOrder() + 1, at world
    // (0, 3, 0), not looping) is played and stopped here once the effect manager exists.
    void PlayMusicLoadingFx();
    void StopMusicLoadingFx();
    // Seam: opens HomePanel with a HomePanelParam whose OpenAction does nothing. Until
    // the home screen exists it goes through the manager's open-by-name path, which
    // reports the missing panel.
    static void OpenHomePanel();

    engine::UiEvent<>::ListenerId m_BackBtnListener = 0;
};

}  // namespace CarGame
