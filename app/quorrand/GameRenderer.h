// What the game's window draws each frame: the 3D scene (every camera, the car previews
// into their render texture), then the UI over it. Both share one texture cache, so a
// render texture drawn by a camera is the one a raw image shows.
#pragma once

#include <memory>
#include <string>

#include "engine/render/IFrameRenderer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"

namespace app {

class GameRenderer : public engine::IFrameRenderer {
public:
    GameRenderer();
    bool Init(std::string& error) override;
    void Render(engine::Scene& scene, int width, int height) override;

private:
    // Declared first: destroyed last, after the renderers that use it.
    engine::GlTextureCache m_Textures;
    engine::SceneRenderer m_Scene;
    engine::UiRenderer m_Ui;
};

}  // namespace app
