// A light that sweeps forward along the road from behind the car at twice the road
// speed; passing the car's surroundings it moves the whole level to the next colour set.
// Driven by a repeating timer task, so it keeps sweeping while a run is paused.
#pragma once

#include "game/flow/Entity.h"

#include <string>
#include <vector>

#include "content/BaseTable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace CarGame {

class RoadLightEntity : public Entity {
public:
    // Seconds between two moves of the light.
    static constexpr float kMoveInterval = 0.02f;

    float EndPosX = 200.0f;
    float ChangeColorPosX = -35.0f;
    float MoveSpeedOffset = 2.0f;
    bool m_IsChangeColor = false;
    // One colour per colour index; the light shows the colour of the set it brings.
    std::vector<engine::Color> LightColorList;
    engine::MaterialPropertyBlock m_Block;
    engine::Renderer* m_Render = nullptr;
    std::string m_MatPropertyName = "_EmissionColor";

    void OnInit(const BaseTable* table) override;
    // Stops the sweep and goes back into its pool.
    void DestroyObj() override;

    void OnCreateStageNotify() { DestroyObj(); }
    // Writes the block once at the level build, so the writes of a run reuse its room.
    void PrepareBlock();
    void OnMove();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace CarGame
