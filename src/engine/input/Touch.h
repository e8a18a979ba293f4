// One finger on the screen as a frame sees it: where it is, how far it moved since the
// previous frame, and which stage of its life it is in.
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// The stage of a touch in this frame, as a phone reports it.
enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame; the touch is gone the frame after
    Canceled,    // the system took it away (no click, no tap); gone the frame after
};

struct Touch {
    int fingerId = -1;       // stable while the finger is down; ids are reused afterwards
    Vector2 position;        // pixels, origin bottom-left
    Vector2 deltaPosition;   // movement since the previous frame, exact (never smoothed)
    float deltaTime = 0.0f;  // seconds since the touch last changed (Moved and Ended; else 0)
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 0;  // 1 for a single tap, 2 for a quick second tap nearby, ...
};

}  // namespace engine
