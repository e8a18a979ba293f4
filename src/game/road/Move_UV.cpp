/*
 * Sets the texture offset from the total road distance instead of adding a step per frame, so no
 * error builds up and a new run's distance takes effect at once.
 */
#include "game/road/Move_UV.h"

#include "engine/core/Scene.h"
#include "engine/render/ShaderProperty.h"
#include "game/flow/GameRoot.h"

namespace CarGame {

const int Move_UV::MainTex = engine::ShaderProperty::ToId("_MainTex");
const int Move_UV::MainTexST = engine::ShaderProperty::ToId("_MainTex_ST");

void Move_UV::SetOffset(float x, float y) {
    for (const auto& material : move_uv_material) {
        if (!material) continue;
        engine::Vector4 st = material->GetVector(MainTexST);
        // Without a stored vector the scale must be 1; a scale of 0 would collapse the texture to
        // a single point.
        if (!material->HasProperty(MainTexST)) st = {1.0f, 1.0f, 0.0f, 0.0f};
        st.z = x;
        st.w = y;
        material->SetVector(MainTexST, st);
    }
}

void Move_UV::Update() {
    if (move_uv_material.empty() || !m_IsPlay) return;
    GameRoot* root = GameRoot::Instance();
    if (root == nullptr) return;
    root->AdvanceClock();  // this frame's move counted, whoever updates first
    const float d = static_cast<float>(root->RoadDistance);
    SetOffset(d * uv_x_Speed, d * uv_y_Speed);
}

void Move_UV::OnDestroy() {
    // The materials are shared and outlive this component, so a leftover offset would stay on
    // them.
    SetOffset(0.0f, 0.0f);
}

}  // namespace CarGame
