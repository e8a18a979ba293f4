/*
 * Supplies the layout reader for the invisible hit area, whose one setting switches its pointer
 * events.
 */
#include "ui/widgets/EmptyImage.h"

#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

engine::UiLayoutLoader::ComponentReader EmptyImage::LayoutReader() {
    return UIWidgetLayout<EmptyImage>()
        .Bool("raycastTarget", [](EmptyImage& i, bool v) { i.raycastTarget = v; })
        .Reader();
}

}  // namespace CarGame
