// The player's car as a scene object: steers across the road and tilts, flies over
// diving platforms, takes the final jump onto the finishing stage, judges every contact a
// prop asks for (the car's half of the judging) and shows its effects.
#pragma once

#include "game/flow/Entity.h"

#include <string>
#include <vector>

#include "content/BaseTable.h"
#include "content/CarColorTable.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/tween/Sequence.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Renderer;
class Text;
class Transform;
}  // namespace engine

namespace CarGame {

class PropEntity;

// A flight in the air, as a body being put away hands it to the body that replaces it.
struct CarFlight {
    bool active = false;
    // The final jump (it lands on the finishing stage) rather than a platform flight.
    bool ending = false;
    float height = 0.0f;
    float upTime = 0.0f;
    float holdTime = 0.0f;
    float downTime = 0.0f;
    // Seconds of the flight already flown.
    float elapsed = 0.0f;
};

// What the judging needs to know of a prop asking for a contact test this frame.
struct CarPropContact {
    int id = 0;
    GlobalEnum::NoteType type = GlobalEnum::NoteType::CommonNote;
    // Seconds a diving platform lasts (its flight's length).
    float interval = 0.0f;
    // World positions at the start of this frame's move and now.
    engine::Vector3 prevPos;
    engine::Vector3 curPos;
};

class CarEntity : public Entity {
public:
    // Values set on the jump animator's integer parameter.
    static constexpr int kJumpGround = 0;
    static constexpr int kJumpRising = 1;
    static constexpr int kJumpFalling = 3;
    static constexpr int kJumpLanded = 4;
    static constexpr int kJumpRevive = 5;

    // Where the car stands while steering, along the road.
    static constexpr float kDrivePosX = -0.7f;
    // |z| within this of the steering limit counts as at the limit.
    static constexpr float kLimitTolerance = 0.01f;

    CarEntity();

    // Level start: looks and effects back to their initial state (the record is none in
    // the game).
    void OnInit(const BaseTable* table) override;
    // Stops the car's tweens and returns the car to the pool named after it.
    void DestroyObj() override;

    // Steering, driven by the car controller every frame the finger moves.
    void OnTouchMove();
    bool IsRotation() const;
    void OnRotation(float deltaX);
    void OnResetRotation();

    // Handler of OnPropCollisionNotify: reads the prop and judges the contact.
    void OnPropCollisionNotify(PropEntity* obj, float d);
    // The judging itself: a distance test along the prop's sweep, then its type's effect.
    void OnPropContact(const CarPropContact& contact, float d);

    // Looks.
    void OnChangeCarColor(const CarColorTable* colorTable);
    void SetActiveSpeedNum(bool on);
    void OnSetLightFx(bool on);
    void OnSetRiseFx(bool on);
    void PlayObstaclesFx(bool on);
    void OnSetExhaustFx(bool on);
    void SetMoveLight(bool on);
    void OnSetCarWheels(bool on);
    void OnSetCarPos(const engine::Vector3& pos);

    // Event handlers (registered while active); also called directly by the controller.
    void OnCarSpeedUpNotify(float t);
    void OnCarSpeedUpEndNotify(float t);
    void OnCarUiSpeedUpNotify();
    void OnChangeCarSpeedNotify();
    void OnBeginGame();
    void OnReviveNotify();
    void OnBoomNotify();
    void OnDoorChangeCarSpeedNotify();
    void OnDoorChangeCarSpeedDownNotify();
    // A pause or a fail: the flight, the final jump's turn and the shield's timer stand
    // still until the run goes on (OnBeginGame, also for OnRegainGameNotify).
    void OnRunHeld();

    // The final jump onto the stage, for an ending platform interval seconds long; also
    // begun by the flow for a level whose ending was never met.
    void StartFinalJump(float interval);

    // Whether a flight (platform or final jump) is in the air.
    bool IsFlying() const;
    // The flight in the air now (inactive when on the ground).
    CarFlight GetFlight() const;
    // Goes on with a flight another body began, from where that body was in it; the
    // body already stands where the other one was. An inactive flight changes nothing.
    void TakeOverFlight(const CarFlight& flight);
    // The jump animator's current state value (kJump...), 0 without an animator.
    int GetJumpState() const;

    // The record given to the last OnInit (none in the game).
    const BaseTable* m_Table = nullptr;

    // References and values of the car template.
    engine::Animator* m_RingAnimator = nullptr;
    engine::Animator* m_FxAnimator = nullptr;
    std::string m_FxAnimName = "Car_quan";
    float m_MoveMaxPos = 1.4f;
    float m_MaxAngle = 30.0f;
    engine::Quaternion initialRotation = engine::Quaternion::Identity();
    engine::Animator* m_JumpAnimator = nullptr;
    std::string m_JumpAnimatorParam = "JumpState";
    float m_JumpMaxY = 0.8f;
    std::vector<engine::ParticleSystem*> m_SpeedUpFxList;
    engine::Animator* m_FxReviveAnimator = nullptr;
    float m_GodTime = 1.0f;
    bool m_God = false;
    engine::MaterialPropertyBlock m_Block;
    engine::Renderer* m_CarRenderer = nullptr;
    // Further parts painted like the body (a nose); each gets the body's block.
    std::vector<engine::Renderer*> m_CarPaintRenderers;
    std::string m_PropertyName_1 = "_DecalColor";
    std::string m_PropertyName_2 = "_PearlescentColor";
    std::vector<engine::ParticleSystem*> m_ExhaustFx;
    engine::Text* m_SpeedNumText = nullptr;
    engine::ParticleSystem* m_NormalSpeedFx = nullptr;
    engine::GameObject* m_LightFx = nullptr;
    engine::Animator* m_SpeedUpAnimator = nullptr;
    std::string m_SpeedUpAnimName = "SpeedUp";
    std::string m_SpeedDownAnimName = "SpeedDown";
    engine::Animator* m_MoveLightAnimator = nullptr;
    engine::GameObject* m_RiseFx = nullptr;
    engine::Transform* m_Temp = nullptr;
    float m_MoveSpeed;
    float m_RotationSpeed;
    float m_ReturnSpeed;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What runs when a flight has landed.
    enum class Landing { Platform, Ending };

    // elapsed: seconds of the flight already flown (by a body this one replaces).
    void Fly(float y, float upT, float conT, float downT, Landing landing, float elapsed = 0.0f);
    void OnFlyRiseStart();
    void OnFlyHoldStart();
    void OnFlyFallStart();
    void OnFlyComplete();
    void OnPlatformLanded();
    void OnEndingLanded();
    void OnEndingSideslipSound();
    void OnCloseToSettlement();
    void OnGodTimeEnd();
    void OnEndingMoveZDone();

    void StartPlatformFlight(float interval);
    // The final jump's move to the middle of the road and turn straight, in time seconds.
    void StartEndingTurn(float time);
    void HoldTweens(bool hold);
    void SetJumpState(int value);
    void SetSpeedUpFx(bool on);
    void WriteSpeedNum();
    float JumpClipLength(const char* clipName) const;
    engine::Vector3 CarPos() const;

    // The current flight's timing and landing, read by its tween callbacks.
    engine::Sequence m_FlySequence;
    engine::Tween m_EndingMoveZ;
    engine::Tween m_EndingTurn;
    float m_FlyHeight = 0.0f;
    float m_FlyUpTime = 0.0f;
    float m_FlyHoldTime = 0.0f;
    float m_FlyDownTime = 0.0f;
    Landing m_Landing = Landing::Platform;
    bool m_Flying = false;
    // The moving light's own values: the body's block carries the paint colour, which
    // must not tint the light.
    engine::MaterialPropertyBlock m_MoveLightBlock;
    // A pause or fail holds the car.
    bool m_Held = false;
};

}  // namespace CarGame
