// The level's effects in the 3D scene beyond the car controller's own: bursts where the
// car takes a cup or a key, breaks an obstacle or passes a door; the flash of the car's
// light pad on every note; the shield around the car while a hit protects it; speed lines
// along the road sides while the car is boosted. Every effect object is made when the
// controller wakes (bursts pooled, the rest kept), so a run creates nothing.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace CarGame {

class CarEntity;
class PropEntity;

class WorldFxCtrl : public engine::Component {
public:
    static constexpr int kCupFxPoolSize = 4;
    static constexpr int kKeyFxPoolSize = 3;
    static constexpr int kObstacleFxPoolSize = 6;
    static constexpr int kDoorFxPoolSize = 4;
    // The light pad's flash fades out over this long after a note.
    static constexpr float kPadFlashSeconds = 0.25f;
    // A speed-up door streaks the road this long; a full speed-up meter until it ends.
    static constexpr float kDoorStreakSeconds = 1.5f;
    // The speed lines run along the road this far out from its middle.
    static constexpr float kStreakSideZ = 3.2f;

    // What a prop the car has just touched shows (called by the prop).
    static void OnPropTouched(const PropEntity& prop);
    // The controller of the level, while it is active.
    static WorldFxCtrl* Current() { return s_Current; }

    // Burst templates; each copy carries an FxEntity that returns it to its pool.
    engine::Prefab m_CupFx;
    engine::Prefab m_KeyFx;
    engine::Prefab m_ObstacleFx;
    engine::Prefab m_DoorFx;

    // The kept effects (made at waking).
    engine::GameObject* m_LightPad = nullptr;
    engine::GameObject* m_Shield = nullptr;
    std::array<engine::ParticleSystem*, 2> m_Streaks{};

    // Plays a pooled burst at pos, in color when given (the burst's own colour otherwise).
    void PlayBurst(std::string_view objName, const engine::Vector3& pos,
                   const engine::Color* color = nullptr);
    // Speed lines on for seconds (longer of this and what is left), or off.
    void SetStreaks(float seconds);
    bool StreaksOn() const { return m_StreakTime > 0.0f; }

    // Event handlers (registered while active).
    void OnCommonNoteNotify(engine::Vector3 pos);
    void OnCarUiSpeedUpNotify();
    void OnCarSpeedUpEndNotify(float t);
    void OnDoorChangeCarSpeedUpNotify();
    void OnGameFail();
    void OnClearGameNotify();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Touched(const PropEntity& prop);
    void BuildKeptEffects();
    // The level's car, or null.
    static CarEntity* Car();
    void FollowCar(CarEntity* car);

    static inline WorldFxCtrl* s_Current = nullptr;
    engine::MeshRenderer* m_PadRenderer = nullptr;
    engine::MaterialPropertyBlock m_PadBlock;
    float m_PadFlash = 0.0f;
    float m_StreakTime = 0.0f;
    bool m_StreaksPlaying = false;
    bool m_ShieldShown = false;
    bool m_PoolDryLogged = false;
};

}  // namespace CarGame
