// One segment of the endless road: moves toward the car while a run is active and asks
// to be moved to the front once it lies behind the car; wears the texture of the
// current colour set.
#pragma once

#include "game/flow/Entity.h"

#include <memory>
#include <string>
#include <vector>

#include "content/BaseTable.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace CarGame {

class RoadEntity : public Entity {
public:
    // The recycling line a fresh segment starts with (editor value).
    float m_EndPosX = -40.0f;
    // The recycling line in use; a stretched last segment stretches it too.
    float EndPosX = -40.0f;
    // The ending has been announced: segments behind the car are put away, not recycled.
    bool m_NotRoll = false;
    // One texture per colour index.
    std::vector<std::shared_ptr<engine::Texture>> m_TexList;
    engine::Renderer* m_Rnderer = nullptr;
    engine::MaterialPropertyBlock m_Block;
    std::string m_ColorPropertyName = "_MainTex";
    std::string m_ColorPropertyNameOne = "_DetailTex";

    void OnInit(const BaseTable* table) override;
    // Back into its pool.
    void DestroyObj() override;

    void OnChangeColorNotify();
    void OnCreateEndingNotify() { m_NotRoll = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace CarGame
