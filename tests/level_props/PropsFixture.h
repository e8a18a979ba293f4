// A level's prop side in a headless scene: the root, the packaged prop, car and colour
// tables, the prop templates and the spawner, a stand-in for the car's half of contact
// (it answers OnPropCollisionNotify as the car does), and recorders for what props ask
// for (sounds, vibrations, events).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio_fx/EffectsAudioMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropEntity.h"
#include "game/props/PropFeedback.h"
#include "game/props/PropTemplates.h"
#include "game/props/SweptContact.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame::testing_props {

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline MusicScore Row(int id, int t, int st, int l = 3, int v = 0, int b = 0, int et = 0, int y = 0) {
    MusicScore r;
    r.ID = id;
    r.t = t;
    r.st = st;
    r.et = et;
    r.v = v;
    r.b = b;
    r.l = l;
    r.y = y;
    return r;
}

inline std::string ChartJson(const std::vector<MusicScore>& rows) {
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const MusicScore& r = rows[i];
        if (i) s += ",";
        s += "{\"ID\":" + std::to_string(r.ID) + ",\"t\":" + std::to_string(r.t) +
             ",\"st\":" + std::to_string(r.st) + ",\"et\":" + std::to_string(r.et) +
             ",\"v\":" + std::to_string(r.v) + ",\"b\":" + std::to_string(r.b) +
             ",\"l\":" + std::to_string(r.l) + ",\"y\":" + std::to_string(r.y) + "}";
    }
    return s + "]";
}

// What the props asked for and announced.
struct Recorder : PropFeedback::Listener {
    std::vector<int> sounds;
    int vibrations = 0;
    int noteCollided = 0, roadLights = 0, speedUps = 0, speedDowns = 0, booms = 0, endings = 0;
    std::vector<int> skins, colors;
    Recorder() {
        // Room up front: the recorder listens inside runs that must not allocate.
        sounds.reserve(1024);
        skins.reserve(256);
        colors.reserve(256);
    }
    void OnSound(GlobalEnum::EffectAudioType t) override { sounds.push_back(static_cast<int>(t)); }
    void OnVibrate(int ms) override {
        EXPECT_EQ(ms, 30);
        ++vibrations;
    }
    void Note() { ++noteCollided; }
    void Light() { ++roadLights; }
    void Up() { ++speedUps; }
    void Down() { ++speedDowns; }
    void Boom() { ++booms; }
    void Ending() { ++endings; }
    void Skin(int id) { skins.push_back(id); }
    void Color(int id) { colors.push_back(id); }

    template <class E, class H>
    void Hook(E& e, H h, bool add) {
        if (add)
            e.AddEventHandler(h);
        else
            e.RemoveEventHandler(h);
    }
    void HookAll(bool add) {
        Hook(EventManager::OnCommonNoteCollidedNotify, Action<>::Bind(this, &Recorder::Note), add);
        Hook(EventManager::OnCreateRoadLightNotify, Action<>::Bind(this, &Recorder::Light), add);
        Hook(EventManager::OnDoorChangeCarSpeedUpNotify, Action<>::Bind(this, &Recorder::Up), add);
        Hook(EventManager::OnDoorChangeCarSpeedDownNotify, Action<>::Bind(this, &Recorder::Down), add);
        Hook(EventManager::OnBoomNotify, Action<>::Bind(this, &Recorder::Boom), add);
        Hook(EventManager::OnCreateEndingNotify, Action<>::Bind(this, &Recorder::Ending), add);
        Hook(EventManager::OnChangeCarSkinNotify, Action<int>::Bind(this, &Recorder::Skin), add);
        Hook(EventManager::OnChangeCarColorNotify, Action<int>::Bind(this, &Recorder::Color), add);
    }
};

// The car's half of contact, reduced to what props rely on: within reach along the
// stretch the prop swept this frame, announce the touch.
struct TestCar {
    engine::Vector3 position{-1.4f, 0.0f, 0.0f};
    bool swept = true;
    int asked = 0;
    int touchedByPointTest = 0;
    std::vector<float> reaches;  // reserved up front; the car must not allocate per frame
    TestCar() { reaches.reserve(4096); }
    void OnPropCollisionNotify(PropEntity* prop, float reach) {
        ++asked;
        if (reaches.size() < reaches.capacity()) reaches.push_back(reach);
        const engine::Vector3 now = prop->GetTransform().GetPosition();
        if (engine::Vector3::Distance(now, position) <= reach) ++touchedByPointTest;
        const bool touched = swept ? SweptContact(prop->GetLastPosition(), now, position, reach)
                                   : engine::Vector3::Distance(now, position) <= reach;
        if (touched) EventManager::OnPropCollidedNotify.BroadCastEvent(prop->Id);
    }
    void Attach() {
        EventManager::OnPropCollisionNotify.AddEventHandler(
            Action<PropEntity*, float>::Bind(this, &TestCar::OnPropCollisionNotify));
    }
    void Detach() {
        EventManager::OnPropCollisionNotify.RemoveEventHandler(
            Action<PropEntity*, float>::Bind(this, &TestCar::OnPropCollisionNotify));
    }
};

class PropsFixture : public ::testing::Test {
protected:
    // Road speed of 10 units per second (no song tempo: half a second a beat x 20).
    static constexpr float kPropMoveSpeed = 20.0f;

    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        engine::HeadlessConfig config;
        config.framesPerSecond = 50;  // frames of 0.02 s, the physics step
        config.assetsDir = std::string(QUORRAND_TEST_SHARE_DIR) + "/assets";
        host = std::make_unique<engine::HeadlessHost>(config);
        root = GameSceneBuilder::Build(host->GetScene(), {.startUpLoading = false, .levelControllers = false});
        root->PropMoveSpeed = kPropMoveSpeed;
        data = GameDataMgr::Instance();
        data->OnInitPropTableList(ReadAsset("prop"));
        StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table"));
        StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table"));
        PlayerDataMgr::Instance()->OnInit("");
        RegisterPropTemplates(host->GetAssets());
        EffectsAudioMgr::Instance()->Preload();  // as the level build does
        PropFeedback::SetListener(&rec);
        rec.HookAll(true);
        car.Attach();
        host->RunFrames(1);  // the root's first frame: no run active yet
    }

    void TearDown() override {
        car.Detach();
        rec.HookAll(false);
        PropFeedback::SetListener(nullptr);
        host.reset();
        GameScene::Install(nullptr);
        GameScene::ResetDataManagersForTests();
    }

    PropCtrl* MakeSpawner() {
        ctrl = host->GetScene().CreateGameObject("PropCtrl")->AddComponent<PropCtrl>();
        root->m_PropCtrl = ctrl;
        return ctrl;
    }

    void SetChart(const std::vector<MusicScore>& rows) { data->OnGetCurMusicScore(ChartJson(rows)); }

    // Chart, spawner and the level build's pass.
    void BuildLevel(const std::vector<MusicScore>& rows) {
        SetChart(rows);
        if (ctrl == nullptr) MakeSpawner();
        ctrl->OnInit();
    }

    void Begin() { EventManager::OnBeginGame.BroadCastEvent(); }

    // Every prop out on the road.
    std::vector<PropEntity*> Props() const {
        std::vector<PropEntity*> out;
        for (const auto& o : host->GetScene().GetObjects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy())
                if (auto* p = o->GetComponent<PropEntity>()) out.push_back(p);
        return out;
    }
    std::vector<PropEntity*> PropsWithId(int id) const {
        std::vector<PropEntity*> out;
        for (PropEntity* p : Props())
            if (p->Id == id) out.push_back(p);
        return out;
    }
    PropEntity* Prop(int id) const {
        auto all = PropsWithId(id);
        return all.size() == 1 ? all[0] : nullptr;
    }

    std::unique_ptr<engine::HeadlessHost> host;
    GameRoot* root = nullptr;
    GameDataMgr* data = nullptr;
    PropCtrl* ctrl = nullptr;
    Recorder rec;
    TestCar car;
};

}  // namespace CarGame::testing_props
