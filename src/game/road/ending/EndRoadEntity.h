// One piece of the ending run-out: coloured by its step of the ending gradient, carrying
// its multiplier text, moving at the ending speed and put away behind the car.
#pragma once

#include "game/flow/Entity.h"

#include <string>
#include <string_view>

#include "content/BaseTable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace CarGame {

class EndRoadEntity : public Entity {
public:
    float EndPosX = -20.0f;
    engine::Renderer* m_Rnderer = nullptr;
    std::string m_ColorPropertyName = "_Color";
    engine::MaterialPropertyBlock m_Block;

    void OnInit(const BaseTable* table) override;
    void DestroyObj() override;

    void OnSetColor(const engine::Color& color);
    // Writes the block once at the level build, so the writes of a run reuse its room.
    void PrepareBlock() { OnSetColor(m_Color); }
    void OnSetText(std::string_view text) { m_Text.assign(text); }

    // The 3D text's content, read by the text renderer.
    const std::string& GetText() const { return m_Text; }
    const engine::Color& GetColor() const { return m_Color; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    std::string m_Text;
    engine::Color m_Color = engine::Color::White();
};

}  // namespace CarGame
