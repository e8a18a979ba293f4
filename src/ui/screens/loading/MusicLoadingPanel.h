// The song loading screen: its open action chooses the song and starts loading its chart
// and audio; it shows the song's cover, name and singer and the progress, and its close
// action opens the playing screen. The back button cancels the loading and goes home.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/PointerEventData.h"
#include "ui/framework/UIEvent.h"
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
    // The back button's click: cancels the song loading; the playing screen will not
    // open, and the screen closes to the home screen.
    void OnBackBtn(engine::PointerEventData& data);
    // The same without a click: the loading has failed and there is nothing to wait for.
    void ReturnHome();

private:
    // The current song's cover, name and singer; again when the loading falls back to
    // another song.
    void ShowSong();
    void OnDefaultCoverLoaded(std::shared_ptr<const engine::Sprite> sprite);

    // Asks the content loader for the song's own cover, which replaces the default.
    void RequestSongCover(int cover);
    // The MusicLoadingFx effect: sorting order SortingOrder() + 1, at world (0, 3, 0),
    // not looping.
    void PlayMusicLoadingFx();
    void StopMusicLoadingFx();
    // The home screen, whose open action does nothing.
    static void OpenHomePanel();
    // The back button's pointer-click listener.
    UIEvent::Callback BackClick();
};

}  // namespace CarGame
