// Keeps the GL queue at most two frames deep. A driver may accept frame after frame
// without drawing them (a software rasteriser drawing into an offscreen surface with no
// swap to wait on does): the queued frames then hold ever more memory and the picture
// falls seconds behind. A fence goes in after each frame, and before a frame is drawn
// the one of the frame before last is waited for, so the game and the driver overlap by
// one frame and no more. Its GL objects go with it, so it must go while the context is
// still current.
#pragma once

#include <epoxy/gl.h>

namespace engine {

class GlFrameFence {
public:
    // Longest wait for one frame; a driver that takes longer is said once in the log and
    // no longer waited for that frame.
    static constexpr GLuint64 kWaitLimitNs = 5'000'000'000ull;

    GlFrameFence() = default;
    GlFrameFence(const GlFrameFence&) = delete;
    GlFrameFence& operator=(const GlFrameFence&) = delete;
    ~GlFrameFence();

    // Before drawing a frame: waits until the frame before last is finished.
    void WaitForFrameBeforeLast();
    // After drawing a frame: marks its end in the GL queue.
    void EndFrame();

private:
    // The fences of the last two frames; m_Next is the older one, replaced next.
    GLsync m_Fences[2] = {nullptr, nullptr};
    int m_Next = 0;
    bool m_Warned = false;
};

}  // namespace engine
