// The car's half of the judging: the swept distance test, what each prop kind does to
// the counters and events, obstacle hits with and without hearts left, and the shield.
#include <cmath>

#include "CarFixture.h"
#include "game/props/SweptContact.h"

namespace CarGame::car_test {
namespace {

using engine::Vector3;
using NoteType = GlobalEnum::NoteType;

// With the car at x = -0.7 and a reach of 0.5, a prop still at -0.4 is 0.3 away and touches, while
// one at 0.0 is 0.7 away and does not. The sweep from 0.5 to -1.9 has both ends 1.2 away yet
// passes through the car, so only the closest point between them can decide. The prop at -0.2 is
// exactly 0.5 away, which fixes the limit as inclusive.
TEST(CarContactTest, ClosestApproachAlongTheSweepDecides) {
    const Vector3 car{-0.7f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        Vector3 prev, cur;
        bool touched;
    } cases[] = {
        {"still, within reach", {-0.4f, 0.0f, 0.0f}, {-0.4f, 0.0f, 0.0f}, true},
        {"still, out of reach", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},
        {"jumped over the car in one frame", {0.5f, 0.0f, 0.0f}, {-1.9f, 0.0f, 0.0f}, true},
        {"jumped past in the next lane", {0.5f, 0.0f, 0.8f}, {-1.9f, 0.0f, 0.8f}, false},
        {"not there yet", {1.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}, false},
        {"already behind", {-1.3f, 0.0f, 0.0f}, {-2.5f, 0.0f, 0.0f}, false},
        {"exactly at reach", {-0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, true},
        {"passing high above", {0.5f, 0.8f, 0.0f}, {-1.9f, 0.8f, 0.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SweptContact(c.prev, c.cur, car, 0.5f), c.touched) << c.what;
}

using JudgingTest = CarFixture;

TEST_F(JudgingTest, ACommonNoteScoresCountsAndIsTold) {
    BuildAndBegin();
    data->OnChangeGameCombeNum(4);
    // Read after the combo is set to 4, so the rise of 1 expected below comes from the contact
    // alone.
    const int speed = data->CarSpeed();
    Car()->OnPropContact(PropAtCar(NoteType::CommonNote, 11, {0.3f, 0.0f, 0.0f}), 0.5f);
    EXPECT_EQ(log.collided, std::vector<int>{11});
    EXPECT_EQ(log.addScore, std::vector<int>{5});
    EXPECT_EQ(data->GameCombeNum(), 5);
    EXPECT_EQ(data->CarSpeed(), speed + 1);
    EXPECT_EQ(Car()->m_SpeedNumText->text, std::to_string(speed + 1)) << "the speed number follows";
    // Asserted rather than expected, because the next line reads the first entry and an empty log
    // has none.
    ASSERT_EQ(log.noteFx.size(), 1u);
    // The effect's place is measured from the car, 1.5 ahead of it, although the prop itself
    // stands only 0.3 ahead.
    EXPECT_NEAR(log.noteFx[0].x, CarPos().x + 1.5f, 1e-5f);
    EXPECT_EQ(Car()->m_FxAnimator->GetCurrentAnimatorStateInfo().IsName("Car_quan"), true);

    Car()->OnPropContact(PropAtCar(NoteType::CommonNote, 12, {0.6f, 0.0f, 0.0f}), 0.5f);
    EXPECT_EQ(log.collided.size(), 1u) << "out of reach: nothing happens";
    EXPECT_EQ(data->GameCombeNum(), 5);
}

TEST_F(JudgingTest, GoldAndOtherKindsAreToldTheyWereTouched) {
    BuildAndBegin();
    Car()->OnPropContact(PropAtCar(NoteType::Gold, 21), 0.5f);
    ASSERT_EQ(log.goldFx.size(), 1u);
    EXPECT_NEAR(log.goldFx[0].x, CarPos().x + 1.5f, 1e-5f);
    for (NoteType t : {NoteType::Cup, NoteType::Keys, NoteType::SpeedUp, NoteType::OneChangeCar})
        Car()->OnPropContact(PropAtCar(t, 30 + static_cast<int>(t)), 0.8f);
    // The ids show both the order of the contacts and the kinds: gold's 21 comes first, then 30
    // plus the enum value of each kind, so 33 is Cup (3) and 44 is Keys (14).
    EXPECT_EQ(log.collided, (std::vector<int>{21, 33, 44, 38, 36}));
    EXPECT_TRUE(log.addScore.empty());
}

TEST_F(JudgingTest, TheLastHeartLostFailsTheRunOnceAndLeavesTheObstacleUntouched) {
    BuildAndBegin();
    data->OnChangeHeartNum(1);
    // A hit takes 100 points, as the next test shows with 250 falling to 150, so a score of 60
    // would end at -40 without the floor at 0.
    data->OnChangeGameTotalScoreNum(60);
    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 5), 0.5f);
    EXPECT_EQ(data->HeartNum(), 0);
    EXPECT_EQ(data->GameTotalScoreNum(), 0) << "the score does not go below 0";
    EXPECT_EQ(log.gameFail.size(), 1u);
    EXPECT_TRUE(log.collided.empty()) << "the fatal obstacle stays on the road";
    ASSERT_EQ(log.dieFx.size(), 1u);
    EXPECT_NEAR(log.dieFx[0].x, CarPos().x + 1.75f, 1e-5f);
    EXPECT_NEAR(log.dieFx[0].y, CarPos().y - 0.2f, 1e-5f);
    EXPECT_EQ(log.Sounds(GlobalEnum::EffectAudioType::Die), 1);
    EXPECT_FALSE(root->IsBeginGame) << "the run stops";
}

TEST_F(JudgingTest, AHitWithHeartsLeftRaisesTheShieldForOneSecond) {
    BuildAndBegin();
    data->OnChangeHeartNum(3);
    data->OnChangeGameTotalScoreNum(250);
    engine::GameObject& shield = Car()->m_FxReviveAnimator->GetGameObject();
    ASSERT_FALSE(shield.ActiveSelf());

    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 5), 0.5f);
    EXPECT_EQ(data->HeartNum(), 2);
    EXPECT_EQ(data->GameTotalScoreNum(), 150);
    EXPECT_EQ(log.collided, std::vector<int>{5});
    EXPECT_TRUE(log.gameFail.empty());
    EXPECT_TRUE(Car()->m_God);
    EXPECT_TRUE(shield.ActiveSelf());

    // The frame counts in this test assume 60 frames a second. A shield restarted by the second
    // hit would last until frame 90, so finding it down at frame 63 proves that it runs from the
    // first hit.
    Frames(30);  // half a second
    // A second hit under the shield still costs a heart but does not restart the shield.
    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 6), 0.5f);
    EXPECT_EQ(data->HeartNum(), 1);
    EXPECT_EQ(log.Sounds(GlobalEnum::EffectAudioType::Die), 2);
    Frames(25);  // 0.92 s after the first hit
    EXPECT_TRUE(shield.ActiveSelf());
    Frames(8);  // 1.05 s after the first, 0.55 s after the second
    EXPECT_FALSE(shield.ActiveSelf());
    EXPECT_FALSE(Car()->m_God);
}

TEST_F(JudgingTest, APauseHoldsTheShieldsSecond) {
    BuildAndBegin();
    data->OnChangeHeartNum(3);
    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 5), 0.5f);
    Frames(30);
    EventManager::OnApplicationPauseNotify.BroadCastEvent();
    // Two seconds of frames, twice the shield's length, so a timer that kept running through the
    // pause would surely have ended by now.
    Frames(120);
    EXPECT_TRUE(Car()->m_God) << "the shield's time does not pass while paused";
    EventManager::OnRegainGameNotify.BroadCastEvent();
    // Together with the 30 frames before the pause this makes 57 frames, or 0.95 s of running
    // time. The 6 frames after it bring the total to 63, or 1.05 s, just past the end.
    Frames(27);
    EXPECT_TRUE(Car()->m_God);
    Frames(6);  // half a second of running since the resume
    EXPECT_FALSE(Car()->m_God);
}

TEST_F(JudgingTest, TwoHitsWithinASecondOnTwoHeartsFailTheShieldDoesNotProtect) {
    BuildAndBegin();
    data->OnChangeHeartNum(2);
    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 5), 0.5f);
    Frames(20);
    ASSERT_TRUE(Car()->m_God);
    Car()->OnPropContact(PropAtCar(NoteType::RedObstacles, 6), 0.5f);
    EXPECT_EQ(data->HeartNum(), 0);
    EXPECT_EQ(log.gameFail.size(), 1u);
    // Obstacle 6 took the last heart, so it is missing here: only a hit that leaves a heart tells
    // the obstacle it was touched.
    EXPECT_EQ(log.collided, std::vector<int>{5});
}

TEST_F(JudgingTest, TheBoomNotifyAnnouncesTheSmashEffectAtTheCar) {
    BuildAndBegin();
    EventManager::OnBoomNotify.BroadCastEvent();
    ASSERT_EQ(log.boomFx.size(), 1u);
    EXPECT_NEAR(log.boomFx[0].x, CarPos().x + 1.7f, 1e-5f);
    EXPECT_NEAR(log.boomFx[0].y, CarPos().y + 0.1f, 1e-5f);
}

// A prop moving toward the car that asks for a contact test every frame after its move,
// as the level's props do, and stops asking once told it was touched.
class SweepingProp : public engine::Component {
public:
    // Must be set before the first frame runs, since Update calls through it without a null check.
    CarEntity* car = nullptr;
    float speed = 0.0f;
    float reach = 0.5f;
    int id = 99;
    bool touched = false;
    int asks = 0;
    Vector3 lastPrev, lastCur;

    // The notification reaches the handlers of all enabled props, so each one compares the id with
    // its own. Two live props sharing an id would both stop at the first touch.
    void OnCollided(int touchedId) {
        if (touchedId == id) touched = true;
    }

protected:
    void OnEnable() override {
        EventManager::OnPropCollidedNotify.AddEventHandler(
            Action<int>::Bind(this, &SweepingProp::OnCollided));
    }
    // Removes the same object and method pair that OnEnable added, so a disabled or destroyed prop
    // leaves no handler bound to it.
    void OnDisable() override {
        EventManager::OnPropCollidedNotify.RemoveEventHandler(
            Action<int>::Bind(this, &SweepingProp::OnCollided));
    }
    void Update() override {
        engine::Transform& t = GetTransform();
        lastPrev = t.GetPosition();
        t.SetPosition(lastPrev - Vector3{speed * GetScene().GetTime().GetDeltaTime(), 0.0f, 0.0f});
        lastCur = t.GetPosition();
        // The move comes before this return, so lastPrev and lastCur stay current even when the
        // prop no longer asks. Past x = -6 the prop is well behind the car and gives up.
        if (touched || lastCur.x < -6.0f) return;
        ++asks;
        CarPropContact c;
        c.id = id;
        c.type = NoteType::CommonNote;
        c.prevPos = lastPrev;
        c.curPos = lastCur;
        car->OnPropContact(c, reach);
    }
};

// Passes 30 to the fixture in place of the 60 frames a second that the other tests count by, which
// doubles the distance a prop covers in one frame.
class SweptContactAt30FpsTest : public CarFixture {
protected:
    SweptContactAt30FpsTest() : CarFixture(30) {}
};

TEST_F(SweptContactAt30FpsTest, APropTheCarDroveThroughBetweenTwoFramesIsAlwaysTouched) {
    BuildAndBegin();
    Car()->OnSetCarPos({CarEntity::kDrivePosX, 0.0f, 0.0f});
    // 36 units a second at 30 fps: 1.2 per frame, more than twice the reach of 0.5, so
    // from some starting points no frame ends with the prop within reach of the car.
    int missedByEndpoints = 0;
    // Twelve starts 0.1 apart cover one whole step of 1.2. The stretch within reach is 1.0 long,
    // which leaves a gap of 0.2 in each step, so at least one start jumps the car with no frame
    // ending inside its reach.
    for (int start = 0; start < 12; ++start) {
        engine::GameObject* go = host.GetScene().CreateGameObject("Note");
        go->GetTransform().SetPosition({2.0f + 0.1f * static_cast<float>(start), 0.0f, 0.0f});
        auto* prop = go->AddComponent<SweepingProp>();
        prop->car = Car();
        prop->speed = 36.0f;
        prop->id = 100 + start;
        // Track whether any frame's end position alone would have been within reach.
        bool endpointHit = false;
        for (int frame = 0; frame < 20 && !prop->touched; ++frame) {
            Frames(1);
            // Ending the loop at the touch loses no endpoint hit. If the frame that touched ends
            // out of reach, the prop is already behind the car and later frames only carry it
            // further away.
            if (Vector3::Distance(prop->lastCur, CarPos()) <= 0.5f) endpointHit = true;
        }
        EXPECT_TRUE(prop->touched) << "start offset " << start;
        if (!endpointHit) ++missedByEndpoints;
        host.GetScene().Destroy(go);
        Frames(1);
    }
    EXPECT_GT(missedByEndpoints, 0) << "the fixture must include sweeps a plain distance test misses";
    EXPECT_EQ(log.collided.size(), 12u) << "each prop touched exactly once";
}

}  // namespace
}  // namespace CarGame::car_test
