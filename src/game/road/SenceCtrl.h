// The level's scenery and its effects: the scenery instance of the level's scenery
// record, the end scenery, the wind effects, and the animator parameter that bends the
// world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/SceneResTable.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "foundation/Action.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace CarGame {

class SceneEntity;

class SenceCtrl : public engine::Component {
public:
    // Scenery templates, named by a scenery record's id in decimal (editor references).
    std::vector<std::shared_ptr<const engine::Prefab>> m_SceneObjList;
    std::shared_ptr<const engine::Prefab> m_EndSceneObj;
    // The animator driving the world-bending shader, and its integer parameter.
    engine::Animator* m_CurvedAnimator = nullptr;
    std::string m_CurvedAnimtorParam = "Curved";
    SceneEntity* m_SceneEntity = nullptr;
    SceneResTable m_SceneResTable;
    engine::ParticleSystem* m_FxSpeedWind = nullptr;
    engine::ParticleSystem* m_FxEndSpeedWind = nullptr;
    engine::ParticleSystem* m_FxWind = nullptr;

    // Builds the level's scenery for the record.
    void OnInit(const SceneResTable& resTable);
    // Puts the scenery away and switches the effects and the end scenery off, then runs done.
    void OnDestroyObj(const Action<>& done);

    void OnBeginGame();
    void PlayEmptyCurvedAnim();
    void OnCreateStageNotify();
    void OnCarSpeedUpNotify(float seconds);
    void OnCarSpeedUpEndNotify(float seconds);
    void OnCarUiSpeedUpNotify();
    void OnCarUiSpeedUpEndNotify() {}
    void OnPauseCurvedAnim();
    void OnResumeCurvedAnim();

    void PlayFx(bool isPlay);
    void PlayEndFx(bool isPlay);
    void PlayWindFx(bool isPlay);
    void OnSetEndScene(bool isShow);

    engine::GameObject* GetEndScene() const { return m_EndScene; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetCurved(int value);

    engine::GameObject* m_EndScene = nullptr;
    int m_CurvedHash = 0;
};

}  // namespace CarGame
