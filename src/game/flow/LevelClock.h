// What every moving piece of the road and scenery asks each frame: is a run active, and
// how far does the road move. Kept in one place so the pieces agree.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"

namespace CarGame {

class LevelClock {
public:
    static bool IsBeginGame() {
        GameRoot* root = GameRoot::Instance();
        return root != nullptr && root->IsBeginGame;
    }
    // Seconds of this frame, or of this physics step inside one.
    static float DeltaTime(const engine::Component& c) { return c.GetScene().GetTime().GetDeltaTime(); }
    // Road units the road moves toward the car this frame: by the chart clock's move
    // (GameRoot::FrameRoadStep), so what moves with the road stays on the song. Inside a
    // physics step, the step's share at the road's speed.
    static float RoadStep(const engine::Component& c) {
        GameRoot* root = GameRoot::Instance();
        if (root == nullptr || c.GetScene().GetTime().InFixedStep())
            return GameDataMgr::Instance()->MoveSpeed() * DeltaTime(c);
        return root->FrameRoadStep();
    }
};

}  // namespace CarGame
