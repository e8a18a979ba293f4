// Fits a root canvas to the screen: the 1024 x 2048 design is scaled to the screen's
// width on screens narrower than the design, and to its height otherwise, so the whole
// design width or height is always on screen.
#pragma once

#include "engine/core/Component.h"

namespace CarGame {

class AdaptUICamera : public engine::Component {
public:
    // Match values of the canvas scaler.
    static constexpr float kMatchWidth = 0.0f;
    static constexpr float kMatchHeight = 1.0f;

    // Sets the canvas scaler of this object (adding one when missing) for the scene's
    // current screen; run when created, and again by a host whose window changed size.
    void Adapt();

protected:
    void Awake() override { Adapt(); }
};

}  // namespace CarGame
