/*
 * Runs each frame through scale, fence, scene target and screen UI in that order, once Init has
 * succeeded for all the drawing parts.
 */
#include "quorrand/GameRenderer.h"

namespace app {

GameRenderer::GameRenderer(std::optional<float> fixedScale) : m_Scene(m_Textures), m_Ui(m_Textures) {
    if (fixedScale) m_Scale.Fix(*fixedScale);
}

bool GameRenderer::Init(std::string& error) {
    // The first part that fails ends the chain: later ones stay uninitialised and no bloom is
    // attached.
    if (!(m_Scene.Init(error) && m_Ui.Init(error) && m_Target.Init(error) && m_Bloom.Init(error)))
        return false;
    m_Target.SetBloom(&m_Bloom);
    return true;
}

void GameRenderer::Render(engine::Scene& scene, int width, int height) {
    // Comes before DrawFrame, which is given the scale m_Scale holds by then.
    m_Scale.Start(width, height);
    m_Fence.WaitForFrameBeforeLast();
    m_Target.DrawFrame(m_Scene, m_Ui, scene, width, height, m_Scale.GetScale());
    m_Ui.RenderScreenCanvases(scene, width, height);
    m_Fence.EndFrame();
}

void GameRenderer::OnFrameTimed(double workSeconds, double periodSeconds) {
    m_Scale.OnFrame(workSeconds, periodSeconds);
}

}  // namespace app
