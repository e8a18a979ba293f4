// What a window host asks of a renderer once a GL context is current: set up once, then
// draw the scene's frame, of the given pixel size, into the framebuffer bound when Render
// is called (the window's own, or an offscreen target the host composes into the window). The 3D
// scene and the UI are separate renderers, drawn in order (UI last).
#pragma once

#include <string>

namespace engine {

class Scene;

class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    // Called once with the context current; false (with the reason) when the context
    // lacks what the renderer needs.
    virtual bool Init(std::string& error) = 0;
    // Draws the frame; the host clears nothing itself and swaps afterwards.
    virtual void Render(Scene& scene, int width, int height) = 0;
    // After each frame: how long its work took (from its start to after the swap) and the
    // period the frame-rate target allows, seconds, so a renderer can trade detail for time.
    virtual void OnFrameTimed(double workSeconds, double periodSeconds) {
        (void)workSeconds;
        (void)periodSeconds;
    }
};

}  // namespace engine
