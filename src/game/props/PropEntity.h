// A prop the chart puts on the road: placed from its chart row, moves toward the car,
// asks the car to test contact once close, reacts when touched (counters, sounds), and
// goes back to its pool when touched, far behind the car, around a revive, or at teardown.
#pragma once

#include <string_view>

#include "content/MusicScore.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "foundation/GlobalEnum.h"
#include "game/flow/Entity.h"

namespace engine {
class Renderer;
}

namespace CarGame {

class PropEntity : public Entity {
public:
    static constexpr float kReach = 0.5f;
    static constexpr float kDoorReach = 0.8f;
    // Props ask for contact tests from this far ahead of the car...
    static constexpr float kCollisionPosX = 2.5f;
    // ...and are put away once this far behind it.
    static constexpr float kDestroyPosX = -6.0f;
    // Seconds ahead of the clock a revive clears the road for.
    static constexpr float kReviveClearSeconds = 3.0f;

    static constexpr std::string_view kColorPropertyName = "_Color";
    static constexpr std::string_view kSpecularPropertyName = "_Specular";
    static constexpr std::string_view kEmissionColorPropertyName = "_EmissionColor";

    // Listed by the scene while on the road, so the props there are found without a walk
    // over every pooled object.
    PropEntity() { ListWhileEnabled(); }

    // Places the prop for its chart row (position, lane, size, reach, looks).
    virtual void OnInit(const MusicScore& row);
    // A prop is set up from its chart row; without one it keeps its record only.
    void OnInit(const BaseTable* table) override { Entity::OnInit(table); }
    // Counts a missed note or a passed cup for a prop never touched, then returns it.
    void DestroyObj() override;

    // Asks the car to test contact, unless already touched.
    void OnPropCollisionNotify();
    // Handler of OnPropCollidedNotify: reacts when obj is this prop, or when an ending
    // platform (an id above the chart's last row) was touched.
    void OnPropCollidedNotify(int obj);
    // Handler of OnReviveNotify: clears what is due within the next 3 seconds.
    void OnReviveNotify();

    // Writes the looks' property blocks once, so the renderers' storage exists before a
    // run and re-initialising a pooled prop allocates nothing.
    virtual void PrepareLooks();

    GlobalEnum::NoteType NoteType() const { return static_cast<GlobalEnum::NoteType>(m_Score.t); }
    // World position at the start of this frame's move: with the current position it is
    // the stretch the prop swept this frame (see SweptContact).
    const engine::Vector3& GetLastPosition() const { return m_LastPosition; }

    MusicScore m_Score;
    int Id = 0;
    float Interval = 0.0f;
    bool m_IsCollision = false;
    float m_Dis = kReach;
    engine::Renderer* m_Rnderer = nullptr;
    engine::Color m_Color = engine::Color::White();
    engine::Color m_SpecularColor = engine::Color::Black();
    engine::Color m_EmissionColor = engine::Color::Black();
    engine::MaterialPropertyBlock m_Block;

    // The chart's last row ID (0 without a chart): above it are the ending platforms.
    static int LastChartId();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The type's reaction after a touch: a note tells the playing screen, and lights the
    // road when its row asks for it.
    virtual void OnPropCollided();

private:
    void ApplyLooks();
    // Whether the level's car has already passed this prop; false without a car.
    bool IsBehindCar() const;
    // Seconds of the chart clock from the touch (where this frame's sweep first came
    // within reach of the car) to this frame; 0 without a car.
    double TouchSecondsAgo() const;

    engine::Vector3 m_LastPosition;
};

}  // namespace CarGame
