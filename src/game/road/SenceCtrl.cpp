/*
 * Runs the scenery side of a level by reacting to game events: it brings in the right scenery,
 * switches the wind effects and the end scene, and sets the integer that drives the curve
 * animator. Awake prepares everything once; OnInit then sets up a level, OnBeginGame starts its
 * curve and wind, OnCreateStageNotify swaps the scenery for the end scene, and OnDestroyObj puts
 * things back before the next level. m_SceneEntity points to the current scenery and is cleared
 * whenever that goes back to its pool.
 */
#include "game/road/SenceCtrl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/Tools.h"
#include "game/road/SceneEntity.h"

namespace CarGame {

namespace {

// A missing effect is ignored, so callers needn't check. Stopping also clears the live particles,
// so none linger after a switch.
void Switch(engine::ParticleSystem* fx, bool isPlay) {
    if (fx == nullptr) return;
    if (isPlay)
        fx->Play(false);
    else
        fx->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace

void SenceCtrl::Awake() {
    // Hashed once here because SetCurved passes the hash each time; calling it before Awake would
    // address the wrong parameter.
    m_CurvedHash = engine::Animator::StringToHash(m_CurvedAnimtorParam);
    if (m_EndSceneObj) {
        // Made once and kept as a child, so reaching the stage only has to activate it.
        m_EndScene = GetScene().Instantiate(*m_EndSceneObj, &GetTransform());
        if (m_EndScene != nullptr) m_EndScene->SetName(m_EndSceneObj->name);
    }
    // One of each scenery waits in its pool, so a level build takes it and the finale
    // puts it back without making anything.
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance())
        for (const auto& prefab : m_SceneObjList)
            if (prefab) pools->CreatePool(*prefab, 1);
    // Particle slots are made at the first play: make them now, not during a run.
    for (engine::ParticleSystem* fx : {m_FxSpeedWind, m_FxEndSpeedWind, m_FxWind}) {
        Switch(fx, true);
        Switch(fx, false);
    }
    OnSetEndScene(false);
}

void SenceCtrl::OnEnable() {
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &SenceCtrl::OnBeginGame));
    EventManager::OnCreateEndingNotify.AddEventHandler(Action<>::Bind(this, &SenceCtrl::PlayEmptyCurvedAnim));
    EventManager::OnCreateStageNotify.AddEventHandler(Action<>::Bind(this, &SenceCtrl::OnCreateStageNotify));
    EventManager::OnCarSpeedUpNotify.AddEventHandler(
        Action<float>::Bind(this, &SenceCtrl::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.AddEventHandler(
        Action<float>::Bind(this, &SenceCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnCarUiSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnCarUiSpeedUpEndNotify.AddEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnCarUiSpeedUpEndNotify));
    EventManager::OnApplicationPauseNotify.AddEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnPauseCurvedAnim));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &SenceCtrl::OnPauseCurvedAnim));
    EventManager::OnRegainGameNotify.AddEventHandler(Action<>::Bind(this, &SenceCtrl::OnResumeCurvedAnim));
}

void SenceCtrl::OnDisable() {
    // Each removal builds a new Action from the same object and method as in OnEnable, so a
    // subscription added there needs its counterpart here.
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &SenceCtrl::OnBeginGame));
    EventManager::OnCreateEndingNotify.RemoveEventHandler(
        Action<>::Bind(this, &SenceCtrl::PlayEmptyCurvedAnim));
    EventManager::OnCreateStageNotify.RemoveEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnCreateStageNotify));
    EventManager::OnCarSpeedUpNotify.RemoveEventHandler(
        Action<float>::Bind(this, &SenceCtrl::OnCarSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.RemoveEventHandler(
        Action<float>::Bind(this, &SenceCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnCarUiSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnCarUiSpeedUpEndNotify.RemoveEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnCarUiSpeedUpEndNotify));
    EventManager::OnApplicationPauseNotify.RemoveEventHandler(
        Action<>::Bind(this, &SenceCtrl::OnPauseCurvedAnim));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &SenceCtrl::OnPauseCurvedAnim));
    EventManager::OnRegainGameNotify.RemoveEventHandler(Action<>::Bind(this, &SenceCtrl::OnResumeCurvedAnim));
}

void SenceCtrl::SetCurved(int value) {
    if (m_CurvedAnimator != nullptr) m_CurvedAnimator->SetInteger(m_CurvedHash, value);
}

void SenceCtrl::OnInit(const SceneResTable& resTable) {
    m_SceneResTable = resTable;
    SetCurved(0);

    const std::string name = std::to_string(resTable.id);
    const engine::Prefab* prefab = nullptr;
    // There is no break, so if two prefabs share a name the later one is used.
    for (const auto& p : m_SceneObjList)
        if (p && p->name == name) prefab = p.get();
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    // The pool comes first; a new instance is made only when it has nothing to give and a prefab
    // of that name exists.
    engine::GameObject* scenery = pools != nullptr ? pools->GetObjectFromPool(name) : nullptr;
    if (scenery == nullptr && prefab != nullptr) {
        scenery = GetScene().Instantiate(*prefab, &GetTransform());
        if (scenery != nullptr) scenery->SetName(name);
    }
    if (scenery == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有找到场景模板：" + name);
    } else {
        // A pooled scenery may hang under another parent. It has to be a child of this object,
        // because OnDestroyObj finds sceneries among the children.
        scenery->GetTransform().SetParent(&GetTransform(), false);
        scenery->GetTransform().SetLocalPosition(engine::Vector3::Zero());
        m_SceneEntity = scenery->GetComponent<SceneEntity>();
        // Covers a prefab that was built without the component.
        if (m_SceneEntity == nullptr) m_SceneEntity = scenery->AddComponent<SceneEntity>();
        m_SceneEntity->OnInit(resTable);
    }
    // Reached even when no scenery was found, so effects and end scene start from the same state
    // either way.
    PlayFx(false);
    PlayEndFx(false);
    PlayWindFx(false);
    OnSetEndScene(false);
}

void SenceCtrl::OnDestroyObj(const Action<>& done) {
    // Copy: putting the scenery away re-parents it under the pools.
    const std::vector<engine::Transform*> children = GetTransform().GetChildren();
    // Goes through all children rather than only m_SceneEntity, so any other scenery still
    // attached is put away too.
    for (engine::Transform* child : children)
        if (auto* scenery = child->GetGameObject().GetComponent<SceneEntity>()) scenery->DestroyObj();
    m_SceneEntity = nullptr;
    PlayFx(false);
    PlayEndFx(false);
    PlayWindFx(false);
    OnSetEndScene(false);
    SetCurved(0);
    // Comes last, so the caller continues only after the scenery is put away and the effects are
    // off.
    Tools::Notify(done);
}

void SenceCtrl::OnBeginGame() {
    // The last digit of the id picks the curve: 3001 gives 1 and 3002 gives 2. An id ending in 0
    // would select the same value as PlayEmptyCurvedAnim.
    SetCurved(m_SceneResTable.id % 10);
    PlayWindFx(true);
}

void SenceCtrl::PlayEmptyCurvedAnim() {
    SetCurved(0);
}

void SenceCtrl::OnCreateStageNotify() {
    OnSetEndScene(true);
    PlayFx(false);
    PlayEndFx(true);
    if (m_SceneEntity != nullptr) m_SceneEntity->DestroyObj();
    // Cleared so that nothing here keeps using a scenery that is back in its pool and may be
    // handed out again.
    m_SceneEntity = nullptr;
    SetCurved(0);
}

// The length isn't used for timing; the effect runs until an end notification. The parameter is
// there to fit the event's signature.
void SenceCtrl::OnCarSpeedUpNotify(float seconds) {
    (void)seconds;
    PlayFx(true);
}

void SenceCtrl::OnCarSpeedUpEndNotify(float seconds) {
    (void)seconds;
    PlayFx(false);
}

// Drives the same effect as OnCarSpeedUpNotify, so the two are not counted separately.
void SenceCtrl::OnCarUiSpeedUpNotify() {
    PlayFx(true);
}

void SenceCtrl::OnPauseCurvedAnim() {
    // A speed of zero holds the curve where it is and leaves the integer alone, so
    // OnResumeCurvedAnim continues from the same pose. Pausing and failing both come here.
    if (m_CurvedAnimator != nullptr) m_CurvedAnimator->speed = 0.0f;
}

void SenceCtrl::OnResumeCurvedAnim() {
    if (m_CurvedAnimator != nullptr) m_CurvedAnimator->speed = 1.0f;
}

void SenceCtrl::PlayFx(bool isPlay) {
    Switch(m_FxSpeedWind, isPlay);
}
void SenceCtrl::PlayEndFx(bool isPlay) {
    Switch(m_FxEndSpeedWind, isPlay);
}
void SenceCtrl::PlayWindFx(bool isPlay) {
    Switch(m_FxWind, isPlay);
}

void SenceCtrl::OnSetEndScene(bool isShow) {
    // m_EndScene is null when no end scene prefab was set, and showing or hiding it then does
    // nothing.
    if (m_EndScene != nullptr) m_EndScene->SetActive(isShow);
}

}  // namespace CarGame
