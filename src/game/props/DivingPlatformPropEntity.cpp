/*
 * Paints the ramp by comparing its row ID with the last chart ID: if that is 40, row 40 gets
 * GameColor and row 41 GameEndColor.
 */
#include "game/props/DivingPlatformPropEntity.h"

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

namespace CarGame {

void DivingPlatformPropEntity::OnInit(const MusicScore& row) {
    PropEntity::OnInit(row);
    if (NoteType() != GlobalEnum::NoteType::DivingPlatform) return;
    Paint(row.ID > LastChartId() ? GameEndColor : GameColor);
}

void DivingPlatformPropEntity::Paint(const engine::Color& color) {
    if (m_BackdropRender == nullptr) return;
    static const int colorId = engine::ShaderProperty::ToId(kBackdropPropertyName);
    m_BackdropBlock.Clear();
    m_BackdropBlock.SetColor(colorId, color);
    m_BackdropRender->SetPropertyBlock(m_BackdropBlock);
}

// Painting here, while pools are filled, sets up the property block before a run needs it.
void DivingPlatformPropEntity::PrepareLooks() {
    PropEntity::PrepareLooks();
    Paint(GameColor);
}

}  // namespace CarGame
