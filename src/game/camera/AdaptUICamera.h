// Fits a root canvas to the screen: the 1024 x 2048 design is scaled to the screen's
// width on screens narrower than the design, and to its height otherwise, so the whole
// design width or height is always on screen. A window that changes shape (a resize, a
// switch to or from fullscreen) refits it before the next frame is drawn.
#pragma once

#include "engine/core/Component.h"

namespace CarGame {

class AdaptUICamera : public engine::Component {
public:
    // Match values of the canvas scaler.
    static constexpr float kMatchWidth = 0.0f;
    static constexpr float kMatchHeight = 1.0f;

    // Sets the canvas scaler of this object (adding one when missing) for the scene's
    // current screen; run when created and whenever the screen's size has changed.
    void Adapt();

protected:
    void Awake() override { Adapt(); }
    void LateUpdate() override;

private:
    int m_AdaptedWidth = 0;  // the screen size the scaler was last set for
    int m_AdaptedHeight = 0;
};

}  // namespace CarGame
