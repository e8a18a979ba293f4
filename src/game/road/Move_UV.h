// Scrolls the main texture of a few shared materials (water, light bands) with the road:
// by the distance the road has moved this run (GameRoot::RoadDistance), so the texture
// stays with the road and the notes when the chart clock is slewed or snapped onto the
// song, and stands while the road stands. Puts the offsets back when the object goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace CarGame {

class Move_UV : public engine::Component {
public:
    // The id of "_MainTex"; the offset is written as its "_MainTex_ST" vector
    // (scale x, scale y, offset x, offset y).
    static const int MainTex;
    static const int MainTexST;

    // Texture offset per road unit the road moves.
    float uv_x_Speed = 0.0f;
    float uv_y_Speed = 0.0f;
    std::vector<std::shared_ptr<engine::Material>> move_uv_material;
    bool m_IsPlay = true;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetOffset(float x, float y);
};

}  // namespace CarGame
