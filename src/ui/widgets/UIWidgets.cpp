/*
 * Fills the loader's table of extra components, pairing the type name a layout file uses with the
 * reader that the widget's own class builds.
 */
#include "ui/widgets/UIWidgets.h"

#include "ui/framework/UIEvent.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/CircleImage.h"
#include "ui/widgets/EmptyImage.h"
#include "ui/widgets/SimpleRoundedImage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UISlider.h"

namespace CarGame {

void AddWidgetLayoutReaders(engine::UiLayoutLoader::Options& options) {
    // The key is the text layout files must use. Assigning through [] replaces a reader already
    // stored under that name and leaves the other entries alone.
    options.extraComponents["UIButton"] = UIButton::LayoutReader();
    options.extraComponents["UIEvent"] = UIEvent::LayoutReader();
    options.extraComponents["UISlider"] = UISlider::LayoutReader();
    options.extraComponents["ButtonTransition"] = ButtonTransition::LayoutReader();
    options.extraComponents["EmptyImage"] = EmptyImage::LayoutReader();
    options.extraComponents["CircleImage"] = CircleImage::LayoutReader();
    options.extraComponents["SimpleRoundedImage"] = SimpleRoundedImage::LayoutReader();
}

}  // namespace CarGame
