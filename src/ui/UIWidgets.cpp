/*
 * Registers the game's own widget readers with the layout loader, so that a layout can use these
 * widgets as extra components.
 */
#include "ui/UIWidgets.h"

#include "ui/ButtonTransition.h"
#include "ui/CircleImage.h"
#include "ui/EmptyImage.h"
#include "ui/SimpleRoundedImage.h"
#include "ui/UIButton.h"
#include "ui/framework/UIEvent.h"
#include "ui/UISlider.h"

namespace CarGame {

// Assigning by key replaces a reader already stored under the same name and leaves other entries
// alone, so options may arrive partly filled.
void AddWidgetLayoutReaders(engine::UiLayoutLoader::Options& options) {
    options.extraComponents["UIButton"] = UIButton::LayoutReader();
    options.extraComponents["UIEvent"] = UIEvent::LayoutReader();
    options.extraComponents["UISlider"] = UISlider::LayoutReader();
    options.extraComponents["ButtonTransition"] = ButtonTransition::LayoutReader();
    options.extraComponents["EmptyImage"] = EmptyImage::LayoutReader();
    options.extraComponents["CircleImage"] = CircleImage::LayoutReader();
    options.extraComponents["SimpleRoundedImage"] = SimpleRoundedImage::LayoutReader();
}

}  // namespace CarGame
