// The start-up loading screen's Ctrl: the progress text and the progress bar's fill.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class LoadingPanelCtrl : public UIBasePanelCtrl {
public:
    // "Loading", the animated dots and the percentage.
    engine::Text* ProgressNum = nullptr;
    // Full width of the bar, in canvas units; the fill is this wide at progress 1.
    int ProgressBgRectWidth = 0;
    // The bar's fill, sized to the progress.
    engine::RectTransform* ProgressRect = nullptr;

    // Reads the Ctrl from a layout ("LoadingPanelCtrl").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
