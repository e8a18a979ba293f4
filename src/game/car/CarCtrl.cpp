/*
 * Keeps one current car body, taken from a pool, and drives it by events, with Update steering it
 * in between. The pools must exist before a body can be fetched, so OnInit makes them first, then
 * fetches, colours and announces the body. Both ways of swapping the body follow one order: read
 * what must survive, put the old body away, call OnInit, then write the kept values back.
 * m_CurCarEntify is null while there is no body, and the handlers check it before use.
 * OnDestroyObj clears the level's car and lets the once-a-level log lines appear again.
 */
#include "game/car/CarCtrl.h"

#include <charconv>
#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarEntity.h"
#include "game/car/CarSeams.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/props/FxEntity.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {

const engine::Vector3 kChangeSkinFxOffset{1.0f, 0.0f, 0.0f};

// The colour the car is built in: the player's choice for a car they own, else the
// car's default.
const CarColorTable* ColorForCar(int id) {
    // Ownership decides first: an owned car takes ColorUsedId even where the car table names
    // another default. An id found in neither place gives null, which OnInit hands on to the body
    // unchanged.
    int colorId = 0;
    if (const PlayerStoreItemData* owned = PlayerDataMgr::Instance()->OnGetPlayerStoreItemDataByCarId(id)) {
        colorId = owned->ColorUsedId;
    } else if (const CarTable* car = StoreDataMgr::Instance()->GetCarTableById(id)) {
        colorId = car->defaul_color_id;
    } else {
        return nullptr;
    }
    return StoreDataMgr::Instance()->GetColorTableById(colorId);
}

}  // namespace

void CarCtrl::Awake() {
    // Built from a template, the references are wired before waking; otherwise the
    // builder sets them and the pools are made when the first car is built.
    if (!m_CarObjList.empty()) CreatePools();
}

void CarCtrl::CreatePools() {
    if (m_PoolsCreated) return;
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr) return;
    // Set only once the manager is there, so a call that came too early can be repeated. After
    // that, templates added to the list get no pool.
    m_PoolsCreated = true;
    for (const engine::Prefab& car : m_CarObjList) pools->CreatePool(car, kCarPoolSize);
    if (m_CommonNoteFx.IsValid()) pools->CreatePool(m_CommonNoteFx, kCommonNoteFxPoolSize);
    if (m_GoldFx.IsValid()) pools->CreatePool(m_GoldFx, kGoldFxPoolSize);
    if (m_DieFx.IsValid()) pools->CreatePool(m_DieFx, kDieFxPoolSize);
    if (m_BoomFx.IsValid()) pools->CreatePool(m_BoomFx, kBoomFxPoolSize);
}

void CarCtrl::OnEnable() {
    EventManager::OnChangeCarSkinNotify.AddEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnChangeCarSkinNotify));
    EventManager::OnChangeCarColorNotify.AddEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnChangeCarColorNotify));
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnBeginGame));
    // Regaining a run shares the handler of its beginning: the speed number comes back and the
    // move light goes off.
    EventManager::OnRegainGameNotify.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnBeginGame));
    EventManager::OnEndGame.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnEndGame));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnGameFail));
    EventManager::OnReadyGame.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnReadyGame));
    EventManager::OnCreateStageNotify.AddEventHandler(Action<>::Bind(this, &CarCtrl::OnCreateStageNotify));
    EventManager::OnCommonNoteNotify.AddEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnCommonNoteNotify));
    EventManager::OnGoldNotify.AddEventHandler(Action<engine::Vector3>::Bind(this, &CarCtrl::OnGoldNotify));
    EventManager::OnStoreCreateCarNotify.AddEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnStoreCreateCarNotify));
    EventManager::OnStorePreviewCarColorNotify.AddEventHandler(
        Action<CarColorTable*>::Bind(this, &CarCtrl::OnStorePreviewCarColorNotify));
    EventManager::OnCloseReadyStoreNotify.AddEventHandler(
        Action<>::Bind(this, &CarCtrl::OnCloseReadyStoreNotify));
    EventManager::OnDieFxNotify.AddEventHandler(Action<engine::Vector3>::Bind(this, &CarCtrl::OnDieFxNotify));
    EventManager::OnBoomFxNotify.AddEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnBoomFxNotify));
}

// Mirrors OnEnable pair by pair, each Action built again from the same object and method. A
// handler added there needs its removal here, or the event would still hold it while this
// component is disabled.
void CarCtrl::OnDisable() {
    EventManager::OnChangeCarSkinNotify.RemoveEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnChangeCarSkinNotify));
    EventManager::OnChangeCarColorNotify.RemoveEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnChangeCarColorNotify));
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnBeginGame));
    EventManager::OnRegainGameNotify.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnBeginGame));
    EventManager::OnEndGame.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnEndGame));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnGameFail));
    EventManager::OnReadyGame.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnReadyGame));
    EventManager::OnCreateStageNotify.RemoveEventHandler(Action<>::Bind(this, &CarCtrl::OnCreateStageNotify));
    EventManager::OnCommonNoteNotify.RemoveEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnCommonNoteNotify));
    EventManager::OnGoldNotify.RemoveEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnGoldNotify));
    EventManager::OnStoreCreateCarNotify.RemoveEventHandler(
        Action<int>::Bind(this, &CarCtrl::OnStoreCreateCarNotify));
    EventManager::OnStorePreviewCarColorNotify.RemoveEventHandler(
        Action<CarColorTable*>::Bind(this, &CarCtrl::OnStorePreviewCarColorNotify));
    EventManager::OnCloseReadyStoreNotify.RemoveEventHandler(
        Action<>::Bind(this, &CarCtrl::OnCloseReadyStoreNotify));
    EventManager::OnDieFxNotify.RemoveEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnDieFxNotify));
    EventManager::OnBoomFxNotify.RemoveEventHandler(
        Action<engine::Vector3>::Bind(this, &CarCtrl::OnBoomFxNotify));
}

// --- Building ---

void CarCtrl::OnInit(int id) {
    CreatePools();
    // Both are reset before the fetch, so a pool that has run out leaves no current car rather
    // than a stale pointer. The skin change saves the finale flag beforehand because of this line.
    m_isCreateStage = false;
    m_CurCarEntify = nullptr;
    // The pools go by template name, and a car's template is named after its id, so id 1001 asks
    // for "1001".
    engine::GameObject* car = ObjectPoolMgr::Instance()->GetObjectFromPool(std::to_string(id));
    if (car == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "缓存的车辆" + std::to_string(id) + "预制体不够");
        return;
    }
    car->GetTransform().SetParent(&GetTransform(), true);
    car->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    CarEntity* entity = car->GetComponent<CarEntity>();
    if (entity == nullptr) entity = car->AddComponent<CarEntity>();
    m_CurCarEntify = entity;
    entity->OnInit(nullptr);
    entity->OnSetCarPos(engine::Vector3::Zero());
    entity->OnChangeCarColor(ColorForCar(id));
    // Sent for every build, so after a swap the camera gets the new body's transform and not the
    // one just put away.
    EventManager::OnSetCameraFollow.BroadCastEvent(&car->GetTransform());
    m_IsDragging = false;
    m_Time = 0.0f;
}

// Called before a new move is started, so that an unfinished one does not go on writing the same
// x.
void CarCtrl::KillCarTweens() {
    if (m_CurCarEntify == nullptr) return;
    if (auto* tweens = GetScene().GetService<engine::TweenManager>())
        tweens->Kill(&m_CurCarEntify->GetTransform());
}

void CarCtrl::OnCarEntranceAnim() {
    if (m_CurCarEntify == nullptr) return;
    KillCarTweens();
    m_CurCarEntify->SetMoveLight(true);
    engine::Transform& t = m_CurCarEntify->GetTransform();
    // The drive in covers -7.7 to -2.72, or 4.98 units in 0.5 seconds, with the default m_ShowPos.
    t.SetPosition({kEntranceStartX, 0.0f, 0.0f});
    if (auto* tweens = GetScene().GetService<engine::TweenManager>())
        tweens->MoveX(t, m_ShowPos.x, kEntranceTime).SetEase(engine::Ease::Linear);
}

void CarCtrl::OnReadyGame() {
    if (m_CurCarEntify == nullptr) return;
    KillCarTweens();
    engine::Transform& t = m_CurCarEntify->GetTransform();
    // Snaps to the show place in case the entrance was still under way. The car then waits 2.25
    // seconds and rolls from -2.72 to -0.7 in 0.75, arriving 3 seconds after the event.
    t.SetPosition(m_ShowPos);
    if (auto* tweens = GetScene().GetService<engine::TweenManager>())
        tweens->MoveX(t, kReadyEndX, kReadyMoveTime).SetDelay(kReadyDelay).SetEase(engine::Ease::Linear);
}

// --- Steering ---

void CarCtrl::Update() {
    auto* input = GetScene().GetService<engine::Input>();
    // The finale flag stops steering here, and it stays set until the next OnInit clears it.
    if (input == nullptr || m_CurCarEntify == nullptr || m_isCreateStage) return;
    if (input->IsPointerOverGameObject()) return;
    GameRoot* root = GameRoot::Instance();
    if (root == nullptr || !root->IsBeginGame) return;
    if (input->GetTouchCount() > 0) {
        const engine::Touch touch = input->GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            const float deltaX = touch.deltaPosition.x;
            m_CurCarEntify->OnTouchMove();
            // A finger that moves while the body is already turning starts no new turn; the frame
            // falls through and counts as one without dragging.
            if (!m_CurCarEntify->IsRotation()) {
                m_CurCarEntify->OnRotation(deltaX);
                m_IsDragging = true;
                m_Time = 0.0f;
                return;
            }
        }
    }
    m_IsDragging = false;
    // Time since the last turn began, as far as frames get this far. With a limit of 0.1 and
    // frames of 0.016 the seventh frame reaches it, at 0.112, and the reset is then asked for on
    // every such frame until a new turn sets the time back to 0.
    m_Time += GetScene().GetTime().GetDeltaTime();
    if (m_Time >= GameDataMgr::Instance()->CarRotationToZeroTime()) m_CurCarEntify->OnResetRotation();
}

// --- Body and colour changes ---

bool CarCtrl::CanBuildCar(int id) const {
    const ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr || id < 0) return false;
    // The largest int has 10 digits, so 16 characters are enough, and the name is made without a
    // heap string.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, id);
    const std::string_view name(buffer, static_cast<size_t>(result.ptr - buffer));
    // The current body goes back to its pool first, so it serves a change to its own car.
    if (m_CurCarEntify != nullptr && m_CurCarEntify->GetGameObject().GetName() == name) return true;
    return pools->IsContains(name, 0);
}

void CarCtrl::OnChangeCarSkinNotify(int skinId) {
    // A body that cannot be built leaves the current one driving.
    CreatePools();
    if (!CanBuildCar(skinId)) {
        // Logged once, then silent until OnDestroyObj clears the flag.
        if (!m_NoBodyLogged) Tools::Debug(GlobalEnum::DebugColor::Red, "换车门的车辆无法创建，保留当前车辆");
        m_NoBodyLogged = true;
        return;
    }
    // With no old body, the new one stays at the origin with a default flight.
    engine::Vector3 p = engine::Vector3::Zero();
    CarFlight flight;
    const bool createStage = m_isCreateStage;
    if (m_CurCarEntify != nullptr) {
        // Position and flight are read before DestroyObj, since the old body is given up there and
        // OnInit puts the new one at the origin.
        p = m_CurCarEntify->GetTransform().GetPosition();
        flight = m_CurCarEntify->GetFlight();
        m_CurCarEntify->DestroyObj();
        m_CurCarEntify = nullptr;
    }
    if (m_ChangeSkinFx != nullptr) {
        m_ChangeSkinFx->GetTransform().SetPosition(p + kChangeSkinFxOffset);
        m_ChangeSkinFx->SetActive(true);
    }
    OnInit(skinId);
    if (m_CurCarEntify == nullptr) return;
    // A change during the finale keeps the finale's steering off.
    m_isCreateStage = createStage;
    m_CurCarEntify->OnSetCarPos(p);
    m_CurCarEntify->SetActiveSpeedNum(true);
    m_CurCarEntify->OnSetLightFx(false);
    m_CurCarEntify->SetMoveLight(false);
    // Speeding up is worked out again from the run's count, as nothing of it is copied from the
    // old body here.
    if (GameDataMgr::Instance()->SpeedUpNum() >= GameDataMgr::SpeedUpNeedNoteNum)
        m_CurCarEntify->OnCarSpeedUpNotify(0.0f);
    // The new body goes on with the old one's flight: it must come down where that would.
    m_CurCarEntify->TakeOverFlight(flight);
}

void CarCtrl::OnChangeCarColorNotify(int colorId) {
    if (m_CurCarEntify == nullptr) return;
    m_CurCarEntify->OnChangeCarColor(StoreDataMgr::Instance()->GetColorTableById(colorId));
}

void CarCtrl::OnStoreCreateCarNotify(int skinId) {
    if (!CarSeams::IsPlayingPanelOpen()) return;
    if (m_CurCarEntify == nullptr) {
        OnInit(skinId);
        return;
    }
    // Only the place is carried over in this swap; light, speed number and flight are left as the
    // build makes them.
    const engine::Vector3 p = m_CurCarEntify->GetTransform().GetPosition();
    m_CurCarEntify->DestroyObj();
    m_CurCarEntify = nullptr;
    OnInit(skinId);
    if (m_CurCarEntify != nullptr) m_CurCarEntify->OnSetCarPos(p);
}

void CarCtrl::OnStorePreviewCarColorNotify(CarColorTable* colorTable) {
    if (!CarSeams::IsPlayingPanelOpen() || m_CurCarEntify == nullptr) return;
    // Colours the body only; nothing here stores the choice, so a later rebuild goes back to
    // ColorForCar.
    m_CurCarEntify->OnChangeCarColor(colorTable);
}

void CarCtrl::OnCloseReadyStoreNotify() {
    if (!CarSeams::IsPlayingPanelOpen()) return;
    // Rebuilds the player's current car through the same swap, which replaces a body or colour
    // that was only being previewed.
    OnStoreCreateCarNotify(PlayerDataMgr::Instance()->CurCarId());
}

// --- Run events ---

void CarCtrl::OnBeginGame() {
    if (m_CurCarEntify == nullptr) return;
    m_CurCarEntify->SetActiveSpeedNum(true);
    m_CurCarEntify->SetMoveLight(false);
}

void CarCtrl::OnGameFail() {
    if (m_CurCarEntify != nullptr) m_CurCarEntify->SetActiveSpeedNum(false);
}

void CarCtrl::OnCreateStageNotify() {
    m_isCreateStage = true;
}

void CarCtrl::OnEndGame() {
    if (m_CurCarEntify != nullptr) {
        m_CurCarEntify->SetActiveSpeedNum(false);
        m_CurCarEntify->SetMoveLight(true);
    }
    // Fireworks and sound do not depend on a car being there; empty entries in the list are
    // skipped.
    for (engine::GameObject* fireworks : m_Fireworks)
        if (fireworks != nullptr) fireworks->SetActive(true);
    CarSeams::PlaySound(GlobalEnum::EffectAudioType::EndingRibbon);
}

// --- Effects ---

void CarCtrl::OnCommonNoteNotify(engine::Vector3 pos) {
    PlayFx(m_CommonNoteFx.name, pos);
}
void CarCtrl::OnGoldNotify(engine::Vector3 pos) {
    PlayFx(m_GoldFx.name, pos);
}
void CarCtrl::OnDieFxNotify(engine::Vector3 pos) {
    PlayFx(m_DieFx.name, pos);
}
void CarCtrl::OnBoomFxNotify(engine::Vector3 pos) {
    PlayFx(m_BoomFx.name, pos);
}

// Takes a copy from the pool named objName and starts it at fxPos. A dry pool or a missing manager
// costs only the effect, and the run goes on.
void CarCtrl::PlayFx(std::string_view objName, const engine::Vector3& fxPos) {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    engine::GameObject* fx = pools != nullptr ? pools->GetObjectFromPool(objName) : nullptr;
    if (fx == nullptr) {
        // During a run: a fixed line and the pool's name, once a level, touching no heap.
        if (!m_FxPoolDryLogged) Tools::Debug(GlobalEnum::DebugColor::Red, "缓存的预制体不够: ", objName);
        // One flag serves all four effects, so after the first dry pool the others stay silent too
        // until the level is put away.
        m_FxPoolDryLogged = true;
        return;
    }
    FxEntity* entity = fx->GetComponent<FxEntity>();
    if (entity == nullptr) entity = fx->AddComponent<FxEntity>();
    entity->OnInit(fxPos);
}

// --- Teardown ---

void CarCtrl::OnDestroyObj(const Action<>& callBack) {
    std::vector<CarEntity*> cars;
    // Gathers every body under this object, not just the current one, and finishes the list before
    // any is put away, so the loop does not lean on the children staying as they are.
    GetGameObject().GetComponentsInChildren<CarEntity>(cars);
    for (CarEntity* car : cars) car->DestroyObj();
    m_CurCarEntify = nullptr;
    m_NoBodyLogged = false;
    m_FxPoolDryLogged = false;
    // Runs when the car is already gone but the speed counter still holds the run's value; the
    // reset to 100 comes after, so it also overrides a speed set by the callback.
    callBack();
    GameDataMgr::Instance()->OnChangeCarSpeed(kDefaultCarSpeed);
}

}  // namespace CarGame
