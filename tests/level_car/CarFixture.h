// A headless level with the car controller and its car built from the packaged car
// tables, a recorder of the events the car raises, and helpers to drag a finger.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/StoreDataMgr.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/TimeMgr.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/car/CarFxTemplates.h"
#include "game/car/CarSeams.h"
#include "game/car/CarTemplates.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame::car_test {

// Inline because several test files include this header; without it the linker would find the
// function defined more than once.
inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The events the car and its controller raise, with the scene time each came at.
struct EventLog {
    // Pairs an event's argument with its scene time, for events where both the moment and the
    // duration they carry are checked.
    struct Timed {
        double at;
        float value;
    };
    // Null until Attach sets it, and Now reads through it unchecked, so no handler may run before
    // then.
    engine::Scene* scene = nullptr;
    std::vector<int> collided;
    std::vector<int> addScore;
    std::vector<engine::Vector3> noteFx, goldFx, dieFx, boomFx;
    std::vector<Timed> speedUp, speedUpEnd;
    std::vector<double> gameFail, createStage, endGame, closeToSettlement;
    std::vector<engine::Transform*> follow;
    std::vector<double> followNoneAt;
    std::vector<GlobalEnum::EffectAudioType> sounds;
    std::vector<double> soundAt;
    int stopAllMusic = 0;

    // Scene time, not wall time: it moves with the host's frames, so timings come out the same on
    // a slow machine.
    double Now() const { return scene->GetTime().GetTimeSinceStart(); }
    void OnCollided(int id) { collided.push_back(id); }
    void OnAddScore(int n) { addScore.push_back(n); }
    void OnNoteFx(engine::Vector3 p) { noteFx.push_back(p); }
    void OnGoldFx(engine::Vector3 p) { goldFx.push_back(p); }
    void OnDieFx(engine::Vector3 p) { dieFx.push_back(p); }
    void OnBoomFx(engine::Vector3 p) { boomFx.push_back(p); }
    void OnSpeedUp(float t) { speedUp.push_back({Now(), t}); }
    void OnSpeedUpEnd(float t) { speedUpEnd.push_back({Now(), t}); }
    void OnGameFail() { gameFail.push_back(Now()); }
    void OnCreateStage() { createStage.push_back(Now()); }
    void OnEndGame() { endGame.push_back(Now()); }
    void OnFollow(engine::Transform* t) {
        follow.push_back(t);
        // A null target means that the camera lets go. It is kept in follow like any other target,
        // and its time is noted separately because only that moment is measured.
        if (t == nullptr) followNoneAt.push_back(Now());
    }
    void OnPanelState(GlobalEnum::PlayingPanelState s) {
        // The other panel states pass by unrecorded, so the size of the list is the number of
        // requests to close to the settlement.
        if (s == GlobalEnum::PlayingPanelState::CloseToSettlement) closeToSettlement.push_back(Now());
    }
    void OnSound(GlobalEnum::EffectAudioType t) {
        sounds.push_back(t);
        soundAt.push_back(Now());
    }
    void OnStopAllMusic() { ++stopAllMusic; }

    template <class E, class A>
    void Hook(E& event, const A& action) {
        // The action is copied into the release, so removal uses the same binding that was added.
        // The event is held by reference and must outlive the log, and the log must stay at its
        // address because the handlers point to it.
        event.AddEventHandler(action);
        releases.push_back([&event, action] { event.RemoveEventHandler(action); });
    }

    // To be called once per log: a second call without a Detach between them would add every
    // handler again and double each count.
    void Attach(engine::Scene& s) {
        scene = &s;
        Hook(EventManager::OnPropCollidedNotify, Action<int>::Bind(this, &EventLog::OnCollided));
        Hook(EventManager::OnAddGameScoreNotify, Action<int>::Bind(this, &EventLog::OnAddScore));
        Hook(EventManager::OnCommonNoteNotify, Action<engine::Vector3>::Bind(this, &EventLog::OnNoteFx));
        Hook(EventManager::OnGoldNotify, Action<engine::Vector3>::Bind(this, &EventLog::OnGoldFx));
        Hook(EventManager::OnDieFxNotify, Action<engine::Vector3>::Bind(this, &EventLog::OnDieFx));
        Hook(EventManager::OnBoomFxNotify, Action<engine::Vector3>::Bind(this, &EventLog::OnBoomFx));
        Hook(EventManager::OnCarSpeedUpNotify, Action<float>::Bind(this, &EventLog::OnSpeedUp));
        Hook(EventManager::OnCarSpeedUpEndNotify, Action<float>::Bind(this, &EventLog::OnSpeedUpEnd));
        Hook(EventManager::OnGameFail, Action<>::Bind(this, &EventLog::OnGameFail));
        Hook(EventManager::OnCreateStageNotify, Action<>::Bind(this, &EventLog::OnCreateStage));
        Hook(EventManager::OnEndGame, Action<>::Bind(this, &EventLog::OnEndGame));
        Hook(EventManager::OnSetCameraFollow, Action<engine::Transform*>::Bind(this, &EventLog::OnFollow));
        Hook(EventManager::OnSwitchPlayingPanelState,
             Action<GlobalEnum::PlayingPanelState>::Bind(this, &EventLog::OnPanelState));
        // Unlike the events, a hook holds a single action, so assigning here replaces whatever was
        // set before.
        CarSeams::GetHooks().playSound = Action<GlobalEnum::EffectAudioType>::Bind(this, &EventLog::OnSound);
        CarSeams::GetHooks().stopAllMusic = Action<>::Bind(this, &EventLog::OnStopAllMusic);
    }
    // May be called twice: the list is empty after the first call, so a test can detach early and
    // TearDown still run. It also resets hooks that a test has set for itself.
    void Detach() {
        for (auto& release : releases) release();
        releases.clear();
        CarSeams::ResetHooks();
    }
    int Sounds(GlobalEnum::EffectAudioType t) const {
        int n = 0;
        for (auto s : sounds) n += s == t ? 1 : 0;
        return n;
    }

private:
    // One undo step for each hooked event. They let Detach remove handlers of different argument
    // types without knowing the types.
    std::vector<std::function<void()>> releases;
};

class CarFixture : public ::testing::Test {
protected:
    // At the default rate n frames last n / 60 s, which is the conversion the tests use for their
    // frame counts.
    explicit CarFixture(int fps = 60) : host(engine::HeadlessConfig{fps}) {}

    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        GameScene::Install(&host.GetScene());
        StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
        StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table.json"));
        root = GameRoot::Instance();
        data = GameDataMgr::Instance();
        // Attached before the controller exists, so nothing it raises from its creation onwards is
        // missed.
        log.Attach(host.GetScene());
        engine::GameObject* go = host.GetScene().CreateGameObject("CarCtrl");
        ctrl = go->AddComponent<CarCtrl>();
        // Templates and effects are handed over before any OnInit, because that call builds the
        // car and fills the pools from them.
        ctrl->m_CarObjList = CarTemplates::All();
        CarFxTemplates::Assign(*ctrl);
        root->m_CarCtrl = ctrl;
        // GameRoot's first frame clears IsBeginGame: let it pass before any run begins.
        host.RunFrame();
    }

    void TearDown() override {
        // Handlers go first, as they point into this fixture; the scene is then uninstalled while
        // the host still owns it.
        log.Detach();
        GameScene::Install(nullptr);
    }

    static engine::Prefab EffectTemplate(const char* name) {
        engine::Prefab fx;
        fx.name = name;
        // Adds nothing to the object, which leaves an empty one with the given name: enough for a
        // pool that is looked up by that name.
        fx.build = [](engine::GameObject&) {};
        return fx;
    }

    // Null before OnInit and again after a teardown. CarPos, Yaw and PropAtCar go through it
    // unchecked, so they need a car that has been built.
    CarEntity* Car() const { return ctrl->m_CurCarEntify; }
    engine::Vector3 CarPos() const { return Car()->GetTransform().GetPosition(); }
    // The car's yaw in degrees, in (-180, 180].
    float Yaw() const {
        // Euler angles above 180 are folded to the negative side: 270 becomes -90, while 180
        // itself stays as it is.
        float y = Car()->GetTransform().GetRotation().EulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    // Builds car id and starts the run (the car then steers).
    void BuildAndBegin(int id = 1001) {
        ctrl->OnInit(id);
        // A fatal failure leaves only this helper, so the test that called it still carries on.
        ASSERT_NE(Car(), nullptr);
        EventManager::OnBeginGame.BroadCastEvent();
        ASSERT_TRUE(root->IsBeginGame);
    }

    void Frames(int n) { host.RunFrames(n); }

    // Puts finger 0 down and runs the frame it is seen in.
    void FingerDown() {
        m_FingerX = 540.0f;
        host.GetInput().Post(engine::InputEvent::FingerDown(0, {m_FingerX, 400.0f}));
        host.RunFrame();
    }
    // Moves finger 0 by dx pixels in each of n frames.
    void Drag(float dx, int n) {
        for (int i = 0; i < n; ++i) {
            // Events carry absolute positions, so the running x is kept between calls. Drag(25, 2)
            // after FingerDown posts 565 and then 590, one per frame.
            m_FingerX += dx;
            host.GetInput().Post(engine::InputEvent::FingerMove(0, {m_FingerX, 400.0f}));
            host.RunFrame();
        }
    }
    void FingerUp() {
        host.GetInput().Post(engine::InputEvent::FingerUp(0, {m_FingerX, 400.0f}));
        host.RunFrame();
    }

    // A prop of type t at the car's position (a still prop: no sweep).
    CarPropContact PropAtCar(GlobalEnum::NoteType t, int id = 7, engine::Vector3 offset = {}) const {
        // The interval is left at its default; a test that needs a platform sets it on the
        // returned contact.
        CarPropContact c;
        c.id = id;
        c.type = t;
        // Read at the moment of the call, so in flight the prop is placed at the car's current
        // height unless the offset moves it.
        c.prevPos = c.curPos = CarPos() + offset;
        return c;
    }

    void SetChartLastId(int lastId) {
        // Builds a chart with nothing but ids: for 3 it is [{"ID":1},{"ID":2},{"ID":3}]. The last
        // id is what separates platforms within the song from ending ones.
        std::string rows = "[";
        for (int i = 1; i <= lastId; ++i)
            rows += (i > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(i) + "}";
        data->OnGetCurMusicScore(rows + "]");
        ASSERT_NE(data->LastMusicScore(), nullptr);
    }

    // Declared first and so destroyed last, after the log and the borrowed pointers into its
    // scene.
    engine::HeadlessHost host;
    GameRoot* root = nullptr;
    GameDataMgr* data = nullptr;
    CarCtrl* ctrl = nullptr;
    EventLog log;

private:
    float m_FingerX = 540.0f;
};

}  // namespace CarGame::car_test
