/*
 * Two fence slots used in turn: WaitForFrameBeforeLast waits on the slot m_Next names and empties
 * it, then EndFrame puts the new frame's fence there and flips m_Next, so they are called in that
 * order around each frame.
 */
#include "engine/render/gl/GlFrameFence.h"

#include "engine/core/Log.h"

namespace engine {

GlFrameFence::~GlFrameFence() {
    for (GLsync& fence : m_Fences)
        if (fence != nullptr) glDeleteSync(fence);
}

void GlFrameFence::WaitForFrameBeforeLast() {
    GLsync& fence = m_Fences[m_Next];
    // Empty for the first two frames, as nothing is old enough yet.
    if (fence == nullptr) return;
    // The flush bit sends the commands still held in the context, so the wait can end.
    const GLenum result = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
    if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !m_Warned) {
        Log(LogLevel::Warning, result == GL_WAIT_FAILED
                                   ? "renderer: the GL driver cannot wait for a frame; frames may queue up"
                                   : "renderer: a frame took the GL driver over 5 s; drawing on");
        m_Warned = true;
    }
    // Dropped even after a timeout, so no frame is waited for twice.
    glDeleteSync(fence);
    fence = nullptr;
}

void GlFrameFence::EndFrame() {
    GLsync& fence = m_Fences[m_Next];
    if (fence != nullptr) glDeleteSync(fence);
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_Next ^= 1;
}

}  // namespace engine
