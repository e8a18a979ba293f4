// The finishing stage the final jump lands on: moves with the ending road and lights up
// its celebration when the car has landed. Put away only at teardown.
#pragma once

#include "game/flow/Entity.h"

#include "content/BaseTable.h"
#include "engine/core/Component.h"

namespace CarGame {

class StageEntity : public Entity {
public:
    // States of the stage's animator (when it has one).
    static constexpr const char* kIdleState = "Stage_Idle";
    static constexpr const char* kEndState = "Stage_End";

    void OnInit(const BaseTable* table) override;
    void DestroyObj() override;

    // The car has landed: the stage plays its celebration.
    void OnEndGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace CarGame
