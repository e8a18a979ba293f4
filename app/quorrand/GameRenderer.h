// What the game's window draws each frame: the 3D scene (every camera, the car previews
// into their render texture), then the UI over it. Both share one texture cache, so a
// render texture drawn by a camera is the one a raw image shows. Below full render scale
// the scene (with the world-space canvases that belong to it) is drawn into a smaller
// target and filtered up to the window before the screen's UI is drawn at the window's
// own resolution; the scene's picture is bloomed before its world canvases. The scale
// follows the frames' times unless it was fixed. Before each frame the one before last is
// waited for, so the driver never queues more.
#pragma once

#include <optional>
#include <string>

#include "engine/render/IFrameRenderer.h"
#include "engine/render/RenderScaleController.h"
#include "engine/render/gl/BloomPass.h"
#include "engine/render/gl/GlFrameFence.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/UiRenderer.h"

namespace app {

class GameRenderer : public engine::IFrameRenderer {
public:
    // fixedScale: the render scale to keep (0.5 to 1); none, it is chosen frame by frame.
    explicit GameRenderer(std::optional<float> fixedScale = std::nullopt);
    bool Init(std::string& error) override;
    void Render(engine::Scene& scene, int width, int height) override;
    void OnFrameTimed(double workSeconds, double periodSeconds) override;

    const engine::RenderScaleController& GetRenderScale() const { return m_Scale; }

private:
    // Declared first: destroyed last, after the renderers that use it.
    engine::GlTextureCache m_Textures;
    engine::SceneRenderer m_Scene;
    engine::UiRenderer m_Ui;
    engine::SceneTarget m_Target;
    engine::BloomPass m_Bloom;
    engine::GlFrameFence m_Fence;
    engine::RenderScaleController m_Scale;
};

}  // namespace app
