// Holds the one render texture the car preview cameras draw into and the menus show.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "foundation/Singleton.h"

namespace CarGame {

class RendererTextureMgr : public Singleton<RendererTextureMgr> {
public:
    static constexpr int kDepthBits = 8;

    // Replaces m_Rt with a new render texture of that size (depth 8, RGBA 8 bits per
    // channel); a size that is not positive leaves none, with a log line.
    void OnCreateRt(int width, int height);
    // The shared render texture, or none before OnCreateRt.
    std::shared_ptr<engine::Texture> OnGetRt() const { return m_Rt; }

protected:
    void OnDestroy() override;

private:
    // Shared with the cameras and raw images that use it; dropped here on destruction.
    std::shared_ptr<engine::Texture> m_Rt;
};

}  // namespace CarGame
