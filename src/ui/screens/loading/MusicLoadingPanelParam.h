// What the song loading screen is opened with: choosing the song and starting its
// loading, and what follows once it has closed (the playing screen); both optional.
#pragma once

#include <functional>

#include "ui/framework/UIOpenParameterBase.h"

namespace CarGame {

class MusicLoadingPanelParam : public UIOpenParameterBase {
public:
    std::function<void()> OpenAction;
    std::function<void()> CloseAction;
};

}  // namespace CarGame
