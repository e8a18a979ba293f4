// The layout readers of the shared widgets, so layout files can place them by type
// name: UIButton, UIEvent, UISlider, ButtonTransition, EmptyImage, CircleImage,
// SimpleRoundedImage.
#pragma once

#include "engine/ui/UiLayoutLoader.h"

namespace CarGame {

void AddWidgetLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
