// The end scenery shown once the finishing stage appears: its pieces scroll past and
// wrap around like the level's buildings.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace CarGame {

class EndSenceEntity : public engine::Component {
public:
    std::vector<engine::Transform*> m_BuildingTransList;
    float m_BuildingEndPosX = -60.0f;
    float m_BuildingStartPosX = 200.0f;

protected:
    void Update() override;
};

}  // namespace CarGame
