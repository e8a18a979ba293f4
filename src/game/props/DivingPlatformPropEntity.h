// A diving platform: a ramp the car flies from. Chart platforms are green; the five
// ending platforms laid after the last chart row are gold.
#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/props/PropEntity.h"

namespace CarGame {

class DivingPlatformPropEntity : public PropEntity {
public:
    static constexpr engine::Color GameColor{0.0f, 1.0f, 0.485f, 1.0f};
    static constexpr engine::Color GameEndColor{1.0f, 0.82f, 0.0f, 1.0f};
    static constexpr std::string_view kBackdropPropertyName = "_Color";

    using PropEntity::OnInit;
    void OnInit(const MusicScore& row) override;
    void PrepareLooks() override;

    // The ramp's renderer, painted per platform; may be null.
    engine::Renderer* m_BackdropRender = nullptr;
    engine::MaterialPropertyBlock m_BackdropBlock;

private:
    void Paint(const engine::Color& color);
};

}  // namespace CarGame
