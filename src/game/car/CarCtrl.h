// Owns the level's car: builds the chosen body in its chosen colour, runs the entrance
// and ready moves, feeds it the finger's movement every frame, swaps body or colour at
// change doors and for the ready screen's car picker, plays the pickup and crash effects
// where the car announces them, lights the fireworks at the end and puts the car away.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "foundation/Action.h"

namespace engine {
class GameObject;
}

namespace CarGame {

class CarEntity;
struct CarColorTable;

class CarCtrl : public engine::Component {
public:
    static constexpr int kCarPoolSize = 2;
    static constexpr int kCommonNoteFxPoolSize = 10;
    static constexpr int kGoldFxPoolSize = 10;
    static constexpr int kDieFxPoolSize = 4;
    static constexpr int kBoomFxPoolSize = 10;
    static constexpr float kEntranceStartX = -7.7f;
    static constexpr float kEntranceTime = 0.5f;
    static constexpr float kReadyDelay = 2.25f;
    static constexpr float kReadyMoveTime = 0.75f;
    // Where the lead-in leaves the car: its driving place (CarEntity::kDrivePosX), so the
    // notes met before the first steer are met on their beats too.
    static constexpr float kReadyEndX = -0.7f;
    static constexpr int kDefaultCarSpeed = 100;

    // One template per car, named after the car's id in decimal.
    std::vector<engine::Prefab> m_CarObjList;
    CarEntity* m_CurCarEntify = nullptr;
    bool m_isCreateStage = false;
    bool m_IsDragging = false;
    float m_Time = 0.0f;
    engine::GameObject* m_ChangeSkinFx = nullptr;
    std::vector<engine::GameObject*> m_Fireworks;
    // Effect templates; each copy carries an FxEntity that returns it to its pool.
    engine::Prefab m_CommonNoteFx;
    engine::Prefab m_GoldFx;
    engine::Prefab m_DieFx;
    engine::Prefab m_BoomFx;
    engine::Vector3 m_ShowPos{-2.72f, 0.0f, 0.0f};

    // Fills the car and effect pools from the templates set above; done once, at the
    // latest when the first car is built.
    void CreatePools();

    // Builds car id in its colour, at the origin, and points the camera at it.
    void OnInit(int id);
    void OnCarEntranceAnim();
    void PlayFx(std::string_view objName, const engine::Vector3& fxPos);
    // Puts the car away, calls callBack, then sets the speed counter back to 100.
    void OnDestroyObj(const Action<>& callBack);

    // Event handlers (registered while active).
    void OnChangeCarSkinNotify(int skinId);
    void OnChangeCarColorNotify(int colorId);
    void OnBeginGame();
    void OnEndGame();
    void OnGameFail();
    void OnReadyGame();
    void OnCreateStageNotify();
    void OnCommonNoteNotify(engine::Vector3 pos);
    void OnGoldNotify(engine::Vector3 pos);
    void OnDieFxNotify(engine::Vector3 pos);
    void OnBoomFxNotify(engine::Vector3 pos);
    void OnStoreCreateCarNotify(int skinId);
    void OnStorePreviewCarColorNotify(CarColorTable* colorTable);
    void OnCloseReadyStoreNotify();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void KillCarTweens();
    // A pooled body of car id is free (or is the current one).
    bool CanBuildCar(int id) const;
    bool m_PoolsCreated = false;
    // The level has logged a body change that could not be built.
    bool m_NoBodyLogged = false;
    // The level has logged an effect pool that ran dry.
    bool m_FxPoolDryLogged = false;
};

}  // namespace CarGame
