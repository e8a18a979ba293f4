#include "game/road/Move_UV.h"

#include "engine/core/Scene.h"
#include "engine/render/ShaderProperty.h"

namespace CarGame {

const int Move_UV::MainTex = engine::ShaderProperty::ToId("_MainTex");
const int Move_UV::MainTexST = engine::ShaderProperty::ToId("_MainTex_ST");

void Move_UV::SetOffset(float x, float y) {
    for (const auto& material : move_uv_material) {
        if (!material) continue;
        engine::Vector4 st = material->GetVector(MainTexST);
        if (!material->HasProperty(MainTexST)) st = {1.0f, 1.0f, 0.0f, 0.0f};
        st.z = x;
        st.w = y;
        material->SetVector(MainTexST, st);
    }
}

void Move_UV::Update() {
    if (move_uv_material.empty() || !m_IsPlay) return;
    const float t = static_cast<float>(GetScene().GetTime().GetTimeSinceStart());
    SetOffset(t * uv_x_Speed, t * uv_y_Speed);
}

void Move_UV::OnDestroy() {
    SetOffset(0.0f, 0.0f);
}

}  // namespace CarGame
