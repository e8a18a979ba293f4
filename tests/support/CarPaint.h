// The colour a car is drawn in, as the scene renderer reads it: the base colour of every
// renderer that draws the car's paint (its body's shared material), read through their
// property blocks.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "game/car/CarEntity.h"
#include "game/car/CarTemplates.h"
#include "game/road/HtmlColor.h"

namespace CarGame::carpaint {

inline bool SameColour(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// The colour the paint is drawn in, or none when the car has no body or its painted parts
// are drawn in different colours.
inline std::optional<engine::Color> DrawnPaint(const CarEntity& car) {
    if (car.m_CarRenderer == nullptr) return std::nullopt;
    const int drawn = engine::ShaderProperty::ToId(CarTemplates::kBaseColorProperty);
    const engine::Color body = car.m_CarRenderer->GetEffectiveColor(drawn);
    std::vector<engine::MeshRenderer*> parts;
    car.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(parts, true);
    for (const engine::MeshRenderer* part : parts)
        if (part->GetSharedMaterial() == car.m_CarRenderer->GetSharedMaterial() &&
            !SameColour(part->GetEffectiveColor(drawn), body))
            return std::nullopt;
    return body;
}

// The id of the catalogue colour the car is drawn in, or none.
inline std::optional<int> DrawnColourId(const CarEntity& car) {
    const std::optional<engine::Color> paint = DrawnPaint(car);
    if (!paint) return std::nullopt;
    for (const CarColorTable& c : *StoreDataMgr::Instance()->ColorTableList()) {
        const std::optional<engine::Color> decal = HtmlColor::TryParse("#" + c.decal_color);
        if (decal && SameColour(*decal, *paint)) return c.id;
    }
    return std::nullopt;
}

}  // namespace CarGame::carpaint
