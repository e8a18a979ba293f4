// The world-bending look the scenery's curved animator asks for through its integer
// parameter ("Curved"): 0 keeps the world flat, 1 to 9 each name a shape of the world
// toward the horizon (how far it falls away, how far it swings aside and how slowly it
// swings back). The bend eases from one shape to the next over about a second, and runs
// at the animator's speed, so a paused animator holds it where it is. Each frame it goes
// into the scene's bend; with no animator, or switched off, the world is flat.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace CarGame {

class WorldBend : public engine::Component {
public:
    struct Shape {
        float down = 0.0f;          // fall per distance squared
        float side = 0.0f;          // largest swing aside per distance squared (+: right)
        float swingSeconds = 0.0f;  // one swing right and back; 0 stands still
    };
    // How quickly the bend moves toward a new shape: the share closed each second.
    static constexpr float kEase = 2.5f;

    // The shape a setting names; settings beyond 1 to 9 are flat.
    static Shape ShapeOf(int setting);

    engine::Animator* m_Animator = nullptr;
    std::string m_Param = "Curved";

    // The bend put into the scene at the last frame.
    float GetDown() const { return m_Down; }
    float GetSide() const { return m_Side; }

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Write();

    int m_Hash = 0;
    float m_Down = 0.0f;
    float m_SideReach = 0.0f;
    float m_Side = 0.0f;
    double m_SwingTime = 0.0;
};

}  // namespace CarGame
