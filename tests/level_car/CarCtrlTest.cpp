// The car controller: building a car in its colour, the entrance and ready moves, body
// and colour changes by doors and by the ready screen's picker, effects from pools,
// wheels, teardown, the templates, and no heap use while a run drives the car.
#include <cmath>
#include <set>
#include <tuple>

#include "CarFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "game/car/WheelsRotation.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace CarGame::car_test {
namespace {

using engine::Vector3;

// Takes exactly six hex digits with no leading sign, read in pairs from 0, 2 and 4. "ff8000" gives
// 1, 128 / 255 = 0.502 and 0, with alpha fixed at 1.
engine::Color Hex(const std::string& rrggbb) {
    auto channel = [&](int i) {
        return static_cast<float>(std::stoi(rrggbb.substr(2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(0), channel(1), channel(2), 1.0f};
}

// One step of an 8-bit channel is 1 / 255 = 0.0039, far above the tolerance, so a colour that is
// off by a single step fails. Alpha is not compared.
void ExpectColorNear(const engine::Color& a, const engine::Color& b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
}

class CarCtrlTest : public CarFixture {
protected:
    // Checks the paint in three places: the values set on the body's renderer, the colour each
    // mesh part is drawn in, and the exhaust particles. A fatal check returns only from this
    // helper, so the calling test goes on after it.
    void ExpectPainted(const CarColorTable& color) {
        const engine::Renderer* body = Car()->m_CarRenderer;
        ASSERT_NE(body, nullptr);
        ExpectColorNear(body->GetEffectiveColor(engine::ShaderProperty::ToId("_DecalColor")),
                        Hex(color.decal_color), "decal");
        ExpectColorNear(body->GetEffectiveColor(engine::ShaderProperty::ToId("_PearlescentColor")),
                        Hex(color.pearlescent_color), "pearlescent");
        // What the renderer draws: every painted part in the decal colour, the other parts
        // in their materials' own colours.
        const int drawn = engine::ShaderProperty::ToId(CarTemplates::kBaseColorProperty);
        std::vector<engine::MeshRenderer*> parts;
        // The flag takes in inactive children too, so parts that are switched off at the moment
        // are checked as well.
        Car()->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(parts, true);
        int painted = 0;
        for (const engine::MeshRenderer* part : parts) {
            const engine::Material* material = part->GetSharedMaterial();
            ASSERT_NE(material, nullptr) << part->GetGameObject().GetName();
            // Parts count as painted when they share the body's very material object, not one that
            // merely looks alike. For the rest, the drawn colour must equal the material's own,
            // which shows that no override leaked onto glass, wheels or other parts.
            if (material == body->GetSharedMaterial()) {
                ++painted;
                ExpectColorNear(part->GetEffectiveColor(drawn), Hex(color.decal_color),
                                part->GetGameObject().GetName().c_str());
            } else {
                ExpectColorNear(part->GetEffectiveColor(drawn), material->GetColor(drawn),
                                part->GetGameObject().GetName().c_str());
            }
        }
        // Guards against a vacuous pass: without a single painted part the loop would have
        // compared only unpainted ones.
        EXPECT_GE(painted, 1);
        for (engine::ParticleSystem* exhaust : Car()->m_ExhaustFx)
            ExpectColorNear(exhaust->main.startColor, Hex(color.exhaust_color), "exhaust");
    }
    // Dereferences the table row directly, so the id must exist in the loaded colour table.
    const CarColorTable& Color(int id) { return *StoreDataMgr::Instance()->GetColorTableById(id); }
    int DefaultColor(int carId) { return StoreDataMgr::Instance()->GetCarTableById(carId)->defaul_color_id; }
};

TEST_F(CarCtrlTest, ACarIsBuiltAtTheOriginInTheColourThePlayerChoseOrItsDefault) {
    // No progress loaded: the player owns nothing, so the default colour is used.
    ctrl->OnInit(1003);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(Car()->GetGameObject().GetName(), "1003");
    EXPECT_EQ(Car()->GetTransform().GetParent(), &ctrl->GetTransform());
    EXPECT_EQ(CarPos(), Vector3::Zero());
    ExpectPainted(Color(DefaultColor(1003)));
    ASSERT_FALSE(log.follow.empty());
    EXPECT_EQ(log.follow.back(), &Car()->GetTransform()) << "the camera follows the new car";
    EXPECT_TRUE(Car()->m_LightFx->ActiveSelf());
    EXPECT_FALSE(Car()->m_SpeedNumText->GetTransform().GetParent()->GetGameObject().ActiveSelf());

    // An owned car comes in the colour in use on it.
    PlayerDataMgr::Instance()->OnInit("");
    // The last row of the colour table serves as the chosen colour. The next check makes sure it
    // differs from the car's default, or the test could not tell the two apart.
    const int chosen = StoreDataMgr::Instance()->ColorTableList()->back().id;
    ASSERT_NE(chosen, DefaultColor(1002));
    PlayerDataMgr::Instance()->OnChangeCarUsedColor(1002, chosen);
    // The first car is put away before the second is built, since OnInit is used here as the start
    // of a fresh level.
    Car()->DestroyObj();
    ctrl->OnInit(1002);
    ExpectPainted(Color(chosen));
}

TEST_F(CarCtrlTest, EntranceAndReadyMovesBringTheCarToItsPlaces) {
    ctrl->OnInit(1001);
    ctrl->OnCarEntranceAnim();
    EXPECT_FLOAT_EQ(CarPos().x, -7.7f);
    EXPECT_TRUE(Car()->m_MoveLightAnimator->IsEnabled());
    // At 60 frames a second this is 0.25 s, when the car must be strictly between start and show
    // position. The 20 frames that follow bring it to 0.58 s, by which time the entrance has to be
    // over.
    Frames(15);
    EXPECT_GT(CarPos().x, -7.7f);
    EXPECT_LT(CarPos().x, -2.72f);
    Frames(20);
    EXPECT_NEAR(CarPos().x, -2.72f, 1e-4f);

    EventManager::OnReadyGame.BroadCastEvent();
    Frames(120);  // 2 s: still waiting at the show position
    EXPECT_NEAR(CarPos().x, -2.72f, 1e-4f);
    // The 120 frames before and these 70 make 190 / 60 = 3.17 s since the ready event, so the
    // waiting time and the move both fit in.
    Frames(70);  // 3.17 s: arrived at its driving place
    EXPECT_NEAR(CarPos().x, CarEntity::kDrivePosX, 1e-4f);

    EventManager::OnBeginGame.BroadCastEvent();
    EXPECT_FALSE(Car()->m_MoveLightAnimator->IsEnabled()) << "moving light off as the run begins";
    EXPECT_FALSE(Car()->m_LightFx->ActiveSelf());
    EXPECT_TRUE(Car()->m_SpeedNumText->GetTransform().GetParent()->GetGameObject().ActiveSelf());
}

TEST_F(CarCtrlTest, ADoorChangesTheBodyWhereTheCarIsAndKeepsTheBoost) {
    engine::GameObject* skinFx = host.GetScene().CreateGameObject("ChangeSkinFx");
    // Starts switched off, so finding it active later proves that the body change turned it on.
    skinFx->SetActive(false);
    ctrl->m_ChangeSkinFx = skinFx;
    BuildAndBegin(1001);
    // A place away from both the origin and the driving place, so a new body that was merely put
    // at a default position would be noticed.
    Car()->OnSetCarPos({-0.7f, 0.0f, 0.9f});
    CarEntity* old = Car();
    // Exactly the threshold number of notes, which must already count as boosted. The new body has
    // to take this state from the game data, as it never saw the boost begin.
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);

    EventManager::OnChangeCarSkinNotify.BroadCastEvent(1005);
    ASSERT_NE(Car(), nullptr);
    EXPECT_NE(Car(), old);
    EXPECT_FALSE(old->GetGameObject().ActiveSelf()) << "the old body is back in its pool";
    EXPECT_EQ(Car()->GetGameObject().GetName(), "1005");
    EXPECT_EQ(CarPos(), (Vector3{-0.7f, 0.0f, 0.9f}));
    EXPECT_TRUE(skinFx->ActiveSelf());
    // The effect stands one unit ahead of the car in x: -0.7 + 1.0 = 0.3, with y and z unchanged.
    EXPECT_EQ(skinFx->GetTransform().GetPosition(), (Vector3{0.3f, 0.0f, 0.9f}));
    EXPECT_TRUE(Car()->m_SpeedNumText->GetTransform().GetParent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Car()->m_LightFx->ActiveSelf());
    EXPECT_TRUE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf())
        << "50 boost notes: particles stay on";
    ExpectPainted(Color(DefaultColor(1005)));  // not owned: its default colour

    // With the boost count at zero the next body must come up with its particles off, even though
    // the body before it had them on.
    data->OnChangeSpeedUpNum(0);
    EventManager::OnChangeCarSkinNotify.BroadCastEvent(1002);
    EXPECT_FALSE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf());

    // The old body was put away, so both pooled copies keep serving body changes.
    for (int i = 0; i < 4; ++i) EventManager::OnChangeCarSkinNotify.BroadCastEvent(i % 2 ? 1001 : 1005);
    EXPECT_NE(Car(), nullptr);
}

// A body change in the air: the new body goes on with the flight from where the old one
// was and lands when the old one would have, with one landing.
TEST_F(CarCtrlTest, ADoorInTheAirHandsTheFlightToTheNewBody) {
    struct Case {
        const char* name;
        // A 2 s platform rises for 0.6 s, holds for 0.8 s and falls for 0.6 s, so frames 20, 60
        // and 100 (0.33, 1.0 and 1.67 s) fall in its three phases. The final jump rises in 0.5 s
        // and holds for 2 s, so frame 60 is inside its hold.
        int frames;  // into the flight when the door is met
        bool ending;
    } cases[] = {
        {"rising", 20, false},
        {"holding", 60, false},
        {"falling", 100, false},
        {"final jump, holding", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the car of the previous case, and on the first pass runs with no car built
        // at all. The log lists are emptied below for the same reason, so index 0 is always this
        // case's event.
        ctrl->OnDestroyObj(Action<>{});
        BuildAndBegin(1001);
        // The chart's last row decides what a platform means: id 20 lies inside the chart and is
        // an ordinary flight, while 51 lies beyond row 50 and starts the final jump.
        SetChartLastId(50);
        log.speedUpEnd.clear();
        log.endGame.clear();
        log.closeToSettlement.clear();
        const double t0 = log.Now();
        CarPropContact platform = PropAtCar(GlobalEnum::NoteType::DivingPlatform, c.ending ? 51 : 20);
        platform.interval = c.ending ? 6.0f : 2.0f;
        Car()->OnPropContact(platform, 0.5f);
        Frames(c.frames);
        const float y = CarPos().y;
        // Makes sure the car really is off the ground at the change; otherwise the height checks
        // below would pass for a car on the road.
        ASSERT_GT(y, 0.1f);
        CarEntity* old = Car();

        EventManager::OnChangeCarSkinNotify.BroadCastEvent(1005);
        ASSERT_NE(Car(), old);
        EXPECT_FLOAT_EQ(CarPos().y, y) << "the new body starts where the old one was";
        EXPECT_TRUE(Car()->IsFlying());
        EXPECT_TRUE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf()) << "still in its take-off";
        Frames(1);
        // A rise of 0.8 spread over 0.6 s is 36 frames, about 0.022 a frame on average. The bound
        // of 0.027 allows that one frame of motion but no visible jump.
        EXPECT_NEAR(CarPos().y, y, 0.8f / 30.0f) << "no jump in height";
        const double landing = c.ending ? 3.0 : 2.0;
        if (c.ending) {
            EXPECT_TRUE(ctrl->m_isCreateStage) << "the finale keeps steering off";
            ASSERT_TRUE(host.RunUntil([&] { return !log.closeToSettlement.empty(); }, 600));
            ASSERT_EQ(log.endGame.size(), 1u);
            // Three frames of slack, 0.05 s, around a landing 3 s after take-off: 0.5 s up, 2 s
            // held and 0.5 s down.
            EXPECT_NEAR(log.endGame[0] - t0, landing, 3.0 / 60.0);
            EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpLanded);
        } else {
            ASSERT_TRUE(host.RunUntil([&] { return !log.speedUpEnd.empty(); }, 600));
            EXPECT_NEAR(log.speedUpEnd[0].at - t0, landing, 3.0 / 60.0);
            EXPECT_FLOAT_EQ(log.speedUpEnd[0].value, 0.6f) << "the flight's own fall time";
            EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpGround);
            EXPECT_FALSE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf());
        }
        EXPECT_NEAR(CarPos().y, 0.0f, 1e-4f) << "on the ground, not hovering";
        EXPECT_FALSE(Car()->IsFlying());
        // Two more seconds give a leftover flight on the old body time to land as well; the count
        // of one below shows that it does not.
        Frames(120);
        EXPECT_EQ(c.ending ? log.endGame.size() : log.speedUpEnd.size(), 1u);
    }
}

// A door with no body to give leaves the car driving: no id, a car without a template,
// and a car whose two pooled bodies are both out.
TEST_F(CarCtrlTest, ADoorWhoseCarCannotBeBuiltKeepsTheCurrentCar) {
    BuildAndBegin(1001);
    Car()->OnSetCarPos({-0.7f, 0.0f, 0.6f});
    CarEntity* current = Car();
    // Takes both pooled copies of 1005 out, so the last id in the loop names a real car whose pool
    // is empty.
    engine::GameObject* spare1 = ObjectPoolMgr::Instance()->GetObjectFromPool("1005");
    engine::GameObject* spare2 = ObjectPoolMgr::Instance()->GetObjectFromPool("1005");
    ASSERT_NE(spare2, nullptr);
    testing_support::LogCapture capture;
    // All three ids must fail before the current body is given up. Were it returned to the pool
    // first, the player would be left without a car.
    for (int id : {-1, 4242, 1005}) {
        EventManager::OnChangeCarSkinNotify.BroadCastEvent(id);
        ASSERT_EQ(Car(), current) << id;
        EXPECT_TRUE(current->GetGameObject().ActiveSelf()) << id;
        EXPECT_EQ(CarPos(), (Vector3{-0.7f, 0.0f, 0.6f})) << id;
    }
    const std::string text = capture.Take();
    const std::string line = "换车门的车辆无法创建";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    // The search restarts one character after the first hit, so a second hit would mean a second
    // log line. Three failed doors have to produce a single line between them.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "logged once: " << text;

    // A change to the car's own id reuses its body.
    EventManager::OnChangeCarSkinNotify.BroadCastEvent(1001);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(Car()->GetGameObject().GetName(), "1001");
    ObjectPoolMgr::Instance()->ReturnObjectToPool(spare1);
    ObjectPoolMgr::Instance()->ReturnObjectToPool(spare2);
}

TEST_F(CarCtrlTest, ADoorRecoloursTheCar) {
    BuildAndBegin(1002);
    ExpectPainted(Color(DefaultColor(1002)));
    const int other = StoreDataMgr::Instance()->ColorTableList()->at(3).id;
    EventManager::OnChangeCarColorNotify.BroadCastEvent(other);
    ExpectPainted(Color(other));
    // The door's recolouring also plays the ring animation, which is checked by the name of the
    // animator's current state.
    EXPECT_TRUE(Car()->m_RingAnimator->GetCurrentAnimatorStateInfo().IsName("Car_Ring"));
}

TEST_F(CarCtrlTest, StorePreviewsChangeTheCarOnlyWhileThePlayingScreenIsOpen) {
    ctrl->OnInit(1001);
    CarEntity* first = Car();
    // A copy of the row, because the event takes a pointer to a non-const one. It lives to the end
    // of the test, so the pointer stays valid for both broadcasts.
    CarColorTable previewRow = StoreDataMgr::Instance()->ColorTableList()->at(2);
    CarColorTable* preview = &previewRow;
    EventManager::OnStoreCreateCarNotify.BroadCastEvent(1004);
    EventManager::OnStorePreviewCarColorNotify.BroadCastEvent(preview);
    EXPECT_EQ(Car(), first) << "previews from the home store leave the level's car alone";
    ExpectPainted(Color(DefaultColor(1001)));

    // The hook is a plain function pointer and its lambda can capture nothing, so the flag has to
    // be static. The fixture's teardown resets the hooks, which keeps this one out of later tests.
    static bool open = true;
    CarSeams::GetHooks().isPlayingPanelOpen = +[] { return open; };
    // Moves the car off the origin, where OnInit left it, so that a preview body in the right
    // place must have taken over the position.
    Car()->OnSetCarPos(ctrl->m_ShowPos);
    EventManager::OnStoreCreateCarNotify.BroadCastEvent(1004);
    EXPECT_EQ(Car()->GetGameObject().GetName(), "1004");
    EXPECT_EQ(CarPos(), ctrl->m_ShowPos) << "the preview takes the old car's place";
    EventManager::OnStorePreviewCarColorNotify.BroadCastEvent(preview);
    ExpectPainted(*preview);

    PlayerDataMgr::Instance()->OnInit("");
    // A third id, neither the level's first car nor the previewed one, so the check shows that
    // closing the store reads the player's current choice.
    PlayerDataMgr::Instance()->OnChangeTheCarUsed(1006);
    EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
    EXPECT_EQ(Car()->GetGameObject().GetName(), "1006") << "back to the player's car";
    EXPECT_EQ(CarPos(), ctrl->m_ShowPos);
}

// A dry effect pool during a run is said once a level, with the pool's name, without
// touching the heap.
TEST_F(CarCtrlTest, EffectsComeFromTheirPoolsAndADryPoolIsLoggedOnceALevel) {
    // Assigned before OnInit, since that is where the controller fills its pools from the
    // templates. One less than the pool size is the highest count for which IsContains still
    // answers yes.
    ctrl->m_CommonNoteFx = EffectTemplate("TestNoteFx");
    ctrl->OnInit(1001);
    ASSERT_TRUE(ObjectPoolMgr::Instance()->IsContains("TestNoteFx", CarCtrl::kCommonNoteFxPoolSize - 1));
    EventManager::OnCommonNoteNotify.BroadCastEvent({1.0f, 2.0f, 3.0f});
    auto timesSaid = [](const std::string& out) {
        size_t n = 0;
        // Counts the hits by searching again from one character past the last one, until find
        // reports npos.
        for (size_t at = out.find("预制体不够: NoSuchFx"); at != std::string::npos;
             at = out.find("预制体不够: NoSuchFx", at + 1))
            ++n;
        return n;
    };
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        testing_support::LogCapture capture;
        // Counting starts after the capture is set up and stops before its text is taken, since
        // both may use the heap and only the PlayFx calls are to be measured.
        testing_support::CountAllocations count;
        for (int i = 0; i < 5; ++i) ctrl->PlayFx("NoSuchFx", {});
        EXPECT_EQ(count.Stop(), 0u);
        const std::string out = capture.Take();
        EXPECT_EQ(timesSaid(out), 1u) << out;
        // The next level says it again.
        ctrl->OnDestroyObj(Action<>{});
        ctrl->OnInit(1001);
    }
}

TEST_F(CarCtrlTest, WheelsTurnAtTheirSpeedUntilToldToStop) {
    ctrl->OnInit(1001);
    std::vector<WheelsRotation*> wheels;
    Car()->GetGameObject().GetComponentsInChildren<WheelsRotation>(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    WheelsRotation* wheel = wheels[0];
    EXPECT_TRUE(wheel->m_IsPlayRotation) << "a wheel turns as soon as it is active";
    auto angle = [&] { return wheel->GetTransform().GetLocalEulerAngles().z; };
    const float a0 = angle();
    Frames(6);  // 0.1 s at 550 degrees a second
    // Six frames are 0.1 s and 550 x 0.1 = 55 degrees. Adding 360 before the remainder handles a
    // wrap past zero: from 330 to 25 the difference is -305, which becomes 55.
    EXPECT_NEAR(std::fmod(angle() - a0 + 360.0f, 360.0f), 55.0f, 0.05f);

    // Stops the wheels through the car's own method, while the restart below goes through the
    // event, so both ways to the same flag are covered.
    Car()->OnSetCarWheels(false);
    const float stopped = angle();
    Frames(10);
    EXPECT_FLOAT_EQ(angle(), stopped);
    for (WheelsRotation* w : wheels) EXPECT_FALSE(w->m_IsPlayRotation);
    EventManager::OnCarWheelsNotify.BroadCastEvent(true);
    Frames(1);
    EXPECT_NE(angle(), stopped);
}

TEST_F(CarCtrlTest, TeardownPutsTheCarAwayThenResetsTheSpeed) {
    BuildAndBegin(1001);
    // Any value other than the reset value of 100 will do; it lets the callback tell whether the
    // reset has happened yet.
    data->OnChangeCarSpeed(137);
    engine::GameObject* carObject = &Car()->GetGameObject();
    // Static because the bound lambda can capture nothing. They are set to zero again below, so a
    // repeated run of the test in one process starts from a fresh count.
    static int calls = 0;
    static int speedSeenByCallback = 0;
    calls = 0;
    ctrl->OnDestroyObj(Action<>::Bind(+[] {
        ++calls;
        speedSeenByCallback = GameDataMgr::Instance()->CarSpeed();
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(speedSeenByCallback, 137) << "the speed is reset after the callback";
    EXPECT_EQ(data->CarSpeed(), 100);
    EXPECT_FALSE(carObject->ActiveSelf());
    EXPECT_EQ(Car(), nullptr);
    Frames(5);  // nothing steers or breaks without a car
}

TEST(CarTemplatesTest, EveryCarOfTheTableHasItsOwnShape) {
    engine::HeadlessHost host;
    GameScene::ResetDataManagersForTests();
    GameScene::Install(&host.GetScene());
    StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
    // Each car is reduced to its part count, the body mesh's size on three axes and the body's
    // height. Two cars that agree in all five collapse into one entry, so a set as large as the
    // table proves that they all differ.
    std::set<std::tuple<int, float, float, float, float>> shapes;
    for (const CarTable& car : *StoreDataMgr::Instance()->CarTableList()) {
        ASSERT_TRUE(CarTemplates::HasCar(car.id)) << car.id;
        // Builds the template straight from its id and instantiates it without a controller or
        // pool, so only the template itself is under test.
        engine::GameObject* go = host.GetScene().Instantiate(CarTemplates::Build(car.id));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetName(), std::to_string(car.id));
        CarEntity* entity = go->GetComponent<CarEntity>();
        ASSERT_NE(entity, nullptr);
        ASSERT_NE(entity->m_CarRenderer, nullptr);
        // These are the two properties a recolouring sets on the body, so the body's material has
        // to offer both of them for every car.
        EXPECT_TRUE(entity->m_CarRenderer->GetSharedMaterial()->HasProperty("_DecalColor"));
        EXPECT_TRUE(entity->m_CarRenderer->GetSharedMaterial()->HasProperty("_PearlescentColor"));
        Vector3 lo, hi;
        entity->m_CarRenderer->GetGameObject().GetComponent<engine::MeshFilter>()->sharedMesh->GetBounds(lo,
                                                                                                         hi);
        std::vector<engine::MeshRenderer*> parts;
        go->GetComponentsInChildren<engine::MeshRenderer>(parts, true);
        shapes.insert({static_cast<int>(parts.size()), hi.x - lo.x, hi.y - lo.y, hi.z - lo.z,
                       entity->m_CarRenderer->GetTransform().GetLocalPosition().y});
    }
    EXPECT_EQ(shapes.size(), StoreDataMgr::Instance()->CarTableList()->size());
    EXPECT_FALSE(CarTemplates::Build(4242).IsValid()) << "no model, no template";
    GameScene::Install(nullptr);
}

TEST_F(CarCtrlTest, ARunningCarAllocatesNothingFrameAfterFrame) {
    BuildAndBegin(1001);
    log.Detach();  // the recorder's own lists would grow
    // A red obstacle comes every 15 frames, which makes 6 in the warm-up and 8 in the measured
    // part. This many hearts keep those hits from ending the run halfway.
    data->OnChangeHeartNum(1000);
    FingerDown();
    // Warm up: every path the measured frames take runs once first.
    auto runFrames = [&](int n, float dx) {
        for (int i = 0; i < n; ++i) {
            // Ten frames one way and ten back, so the finger returns to its start every 20 frames.
            // Both run lengths, 80 and 120, are multiples of 20 and end with no net drag.
            Drag(i % 20 < 10 ? dx : -dx, 1);
            Car()->OnPropContact(PropAtCar(GlobalEnum::NoteType::CommonNote, i), 0.5f);
            if (i % 15 == 0) Car()->OnPropContact(PropAtCar(GlobalEnum::NoteType::RedObstacles, i), 0.5f);
            Car()->OnPropContact(PropAtCar(GlobalEnum::NoteType::Gold, i, {3.0f, 0.0f, 0.0f}), 0.5f);
        }
    };
    runFrames(80, 25.0f);
    // Lifting the finger and putting it down again happens before counting starts, so the measured
    // frames hold only dragging, steering and contacts.
    FingerUp();
    Frames(5);
    FingerDown();
    testing_support::CountAllocations count;
    // Two seconds of play, longer than the warm-up, so something that grows a little each frame
    // has a chance to show itself after the buffers have settled.
    runFrames(120, 25.0f);
    EXPECT_EQ(count.Stop(), 0u);
}

}  // namespace
}  // namespace CarGame::car_test
