// The song loading screen's Ctrl: the loading screen's progress text and bar, and the
// song's cover, name and singer, and the back button.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace CarGame {

class MusicLoadingPanelCtrl : public LoadingPanelCtrl {
public:
    engine::Image* MusicIcon = nullptr;
    engine::Text* MusciName = nullptr;
    engine::Text* SingerName = nullptr;
    // Cancels the song loading and returns home; hidden (scale zero) once the loading
    // can no longer be cancelled.
    engine::Button* BackBtn = nullptr;

    // Reads the Ctrl from a layout ("MusicLoadingPanelCtrl").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
