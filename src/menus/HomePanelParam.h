// The home screen's open parameter: an optional action run once the screen has opened
// (the start-up's splash advert, the native advert after a song).
#pragma once

#include <functional>

#include "ui/framework/UIOpenParameterBase.h"

namespace CarGame {

class HomePanelParam : public UIOpenParameterBase {
public:
    std::function<void()> OpenAction;
};

}  // namespace CarGame
