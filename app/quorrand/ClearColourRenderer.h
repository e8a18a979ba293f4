// A renderer that only clears the window to one colour: what the window shows until the
// scene and UI renderers are registered in MakeRenderers.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/IFrameRenderer.h"

namespace app {

class ClearColourRenderer : public engine::IFrameRenderer {
public:
    explicit ClearColourRenderer(engine::Color colour) : m_Colour(colour) {}
    bool Init(std::string& error) override;
    void Render(engine::Scene& scene, int width, int height) override;

private:
    engine::Color m_Colour;
};

}  // namespace app
