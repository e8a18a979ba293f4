/*
 * Swaps the one shared texture: OnCreateRt drops the held reference, then publishes the
 * replacement once its fields are set. A replaced texture lives on while someone who got it from
 * OnGetRt still holds it.
 */
#include "foundation/RendererTextureMgr.h"

#include <string>

#include "foundation/Tools.h"

namespace CarGame {

void RendererTextureMgr::OnCreateRt(int width, int height) {
    // Dropped before the size check, so a width of 0 does not leave the previous texture in place.
    m_Rt.reset();
    if (width <= 0 || height <= 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "RendererTextureMgr: 渲染纹理尺寸无效 " +
                                                      std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    auto rt = std::make_shared<engine::Texture>();
    rt->name = "CarPreviewRt";
    rt->width = width;
    rt->height = height;
    rt->isRenderTexture = true;  // the renderer fills its RGBA8 pixels; headless runs have none
    rt->depthBits = kDepthBits;
    m_Rt = std::move(rt);
}

void RendererTextureMgr::OnDestroy() {
    m_Rt.reset();
    Singleton<RendererTextureMgr>::OnDestroy();
}

}  // namespace CarGame
