// Flights over diving platforms and the final jump onto the finishing stage: timing,
// events, contact in the air, and the requests that end the level.
#include <cmath>

#include "CarFixture.h"

namespace CarGame::car_test {
namespace {

using engine::Vector3;
using NoteType = GlobalEnum::NoteType;

class FlightTest : public CarFixture {
protected:
    void Platform(int id, float interval) {
        CarPropContact c = PropAtCar(NoteType::DivingPlatform, id);
        c.interval = interval;
        Car()->OnPropContact(c, 0.5f);
    }
    // Runs frames until the car's height passes threshold (upward or downward); the
    // scene time it happened at.
    double RunUntilHeight(bool rising, float threshold, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            const float y = CarPos().y;
            if (rising ? y >= threshold : y <= threshold) return log.Now();
        }
        ADD_FAILURE() << "height " << threshold << " never reached";
        return 0.0;
    }
    static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(FlightTest, APlatformOfTwoSecondsRisesHoldsAndFallsWithItsEvents) {
    BuildAndBegin();
    SetChartLastId(50);
    const double t0 = log.Now();
    Platform(20, 2.0f);
    EXPECT_EQ(log.collided, std::vector<int>{20});
    ASSERT_EQ(log.speedUp.size(), 1u);
    EXPECT_FLOAT_EQ(log.speedUp[0].value, 0.6f) << "rise = 2 s x 0.3";
    EXPECT_TRUE(Car()->IsFlying());
    EXPECT_TRUE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf()) << "the car hears its own take-off";

    const double top = RunUntilHeight(true, 0.8f - 1e-4f);
    EXPECT_NEAR(top - t0, 0.6, 2 * kFrame);
    EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpRising);
    const double leave = RunUntilHeight(false, 0.8f - 1e-3f);
    EXPECT_NEAR(leave - t0, 1.4, 2 * kFrame) << "held for 0.8 s";
    EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpFalling);
    EXPECT_TRUE(log.speedUpEnd.empty());
    const double down = RunUntilHeight(false, 1e-6f);
    EXPECT_NEAR(down - t0, 2.0, 2 * kFrame);
    Frames(1);
    ASSERT_EQ(log.speedUpEnd.size(), 1u);
    EXPECT_FLOAT_EQ(log.speedUpEnd[0].value, 0.6f);
    EXPECT_NEAR(log.speedUpEnd[0].at - t0, 2.0, 2 * kFrame);
    EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpGround);
    EXPECT_FALSE(Car()->IsFlying());
    EXPECT_FALSE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.endGame.empty()) << "a platform inside the chart is not the ending";
}

// Asks for contact with a note at a fixed height every frame, from an Update that runs
// after the car controller's steering step (the order the scene happens to choose must
// not decide the judging).
class NoteAfterSteering : public engine::Component {
public:
    CarEntity* car = nullptr;
    float height = 0.0f;
    int id = 0;
    bool ask = false;
    std::vector<float> carHeightsSeen;

protected:
    void Update() override {
        if (!ask) return;
        const Vector3 carPos = car->GetTransform().GetPosition();
        carHeightsSeen.push_back(carPos.y);
        CarPropContact c;
        c.id = id;
        c.type = NoteType::CommonNote;
        c.prevPos = c.curPos = {carPos.x, height, carPos.z};
        car->OnPropContact(c, 0.5f);
        ask = false;
    }
};

TEST_F(FlightTest, ANoteAtFlightHeightIsCollectedInTheAirTheSameNoteOnTheRoadIsNot) {
    BuildAndBegin();
    SetChartLastId(50);
    auto* high = host.GetScene().CreateGameObject("HighNote")->AddComponent<NoteAfterSteering>();
    auto* low = host.GetScene().CreateGameObject("LowNote")->AddComponent<NoteAfterSteering>();
    high->car = low->car = Car();
    high->height = 0.8f;
    high->id = 31;
    low->height = 0.0f;
    low->id = 32;
    FingerDown();
    Platform(20, 2.0f);
    Frames(50);
    high->ask = low->ask = true;
    const float zBefore = CarPos().z;
    Drag(10.0f, 1);  // the finger steers in the same frame the notes are judged
    EXPECT_LT(CarPos().z, zBefore) << "the car steers in the air";
    ASSERT_EQ(high->carHeightsSeen.size(), 1u);
    EXPECT_NEAR(high->carHeightsSeen[0], 0.8f, 1e-4f) << "judged at the flight's height";
    EXPECT_EQ(log.collided, (std::vector<int>{20, 31}));
}

TEST_F(FlightTest, TheFinalJumpEndsTheLevel) {
    BuildAndBegin();
    SetChartLastId(50);
    for (const char* name : {"FireworksL", "FireworksR"}) {
        engine::GameObject* fw = host.GetScene().CreateGameObject(name);
        fw->SetActive(false);
        ctrl->m_Fireworks.push_back(fw);
    }
    const double t0 = log.Now();
    Platform(51, 6.0f);  // above the chart's last row: an ending platform
    EXPECT_EQ(log.stopAllMusic, 1) << "the song stops";
    EXPECT_EQ(log.createStage.size(), 1u);
    EXPECT_TRUE(ctrl->m_isCreateStage) << "steering is off for the finale";
    ASSERT_EQ(log.speedUp.size(), 1u);
    EXPECT_FLOAT_EQ(log.speedUp[0].value, 0.5f);
    EXPECT_FLOAT_EQ(data->m_EndingSpeedOffset, 2.0f);
    EXPECT_FALSE(Car()->m_SpeedNumText->GetTransform().GetParent()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Car()->m_Temp->GetLocalPosition().x, 0.0f);

    Car()->OnSetCarPos({CarEntity::kDrivePosX, 0.0f, 1.2f});  // wherever the car was steered
    // Half a second in: centred, straight, and the camera lets go.
    Frames(35);
    EXPECT_NEAR(CarPos().z, 0.0f, 1e-4f);
    ASSERT_EQ(log.followNoneAt.size(), 1u);
    EXPECT_NEAR(log.followNoneAt[0] - t0, 0.5, 2 * kFrame);
    EXPECT_NEAR(CarPos().y, 1.3f, 1e-3f) << "risen to 0.8 + 0.5";
    EXPECT_TRUE(log.endGame.empty());

    // Rise 0.5 s, hold 6 x 0.5 - 1 = 2 s, fall 0.5 s: the landing at 3 s.
    ASSERT_TRUE(host.RunUntil([&] { return !log.endGame.empty(); }, 400));
    EXPECT_NEAR(log.endGame[0] - t0, 3.0, 2 * kFrame);
    EXPECT_NEAR(CarPos().y, 0.0f, 1e-4f);
    EXPECT_EQ(Car()->GetJumpState(), CarEntity::kJumpLanded);
    EXPECT_FALSE(Car()->m_SpeedUpFxList[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(root->IsBeginGame);

    ASSERT_TRUE(host.RunUntil([&] { return !log.closeToSettlement.empty(); }, 400));
    EXPECT_NEAR(log.closeToSettlement[0] - log.endGame[0], 2.5, 0.02 + kFrame);
    EXPECT_EQ(log.Sounds(GlobalEnum::EffectAudioType::EndingSideslip), 1);
    for (size_t i = 0; i < log.sounds.size(); ++i) {
        if (log.sounds[i] == GlobalEnum::EffectAudioType::EndingSideslip) {
            EXPECT_NEAR(log.soundAt[i] - log.endGame[0], 0.65, 0.02 + kFrame);
        }
    }
    EXPECT_EQ(log.Sounds(GlobalEnum::EffectAudioType::EndingRibbon), 1) << "the controller's fanfare";
    for (engine::GameObject* fw : ctrl->m_Fireworks) EXPECT_TRUE(fw->ActiveSelf());
    Frames(200);
    EXPECT_EQ(log.endGame.size(), 1u);
    EXPECT_EQ(log.closeToSettlement.size(), 1u);
}

TEST_F(FlightTest, AnEndingMetAgainDuringTheFinalJumpDoesNotBeginItAgain) {
    BuildAndBegin();
    SetChartLastId(50);
    const double t0 = log.Now();
    Car()->StartFinalJump(6.0f);  // as the flow begins it for a level that missed its ending
    Frames(20);
    Platform(52, 6.0f);  // the ending's platforms still come by, under the car in the air
    EXPECT_EQ(log.createStage.size(), 1u);
    ASSERT_TRUE(host.RunUntil([&] { return !log.endGame.empty(); }, 400));
    EXPECT_NEAR(log.endGame[0] - t0, 3.0, 2 * kFrame) << "the first jump's landing, not restarted";
    Frames(200);
    EXPECT_EQ(log.endGame.size(), 1u);
}

// A pause and a fail hold the car in the air: no height, turn or landing moves until the
// run goes on, and then the flight ends as late as it stood still.
TEST_F(FlightTest, APauseOrAFailHoldsAFlightWhereItStandsUntilTheRunGoesOn) {
    struct Case {
        const char* name;
        FEvent<>* hold;
        bool ending;
    } cases[] = {
        {"pause during a platform's rise", &EventManager::OnApplicationPauseNotify, false},
        {"fail during a platform's rise", &EventManager::OnGameFail, false},
        {"pause during the final jump's turn", &EventManager::OnApplicationPauseNotify, true},
        {"fail during the final jump's turn", &EventManager::OnGameFail, true},
    };
    SetChartLastId(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->OnDestroyObj(Action<>{});
        BuildAndBegin();
        log.speedUpEnd.clear();
        log.endGame.clear();
        log.closeToSettlement.clear();
        Car()->OnSetCarPos({CarEntity::kDrivePosX, 0.0f, 1.2f});
        const double t0 = log.Now();
        Platform(c.ending ? 51 : 20, c.ending ? 6.0f : 2.0f);
        Frames(15);  // a quarter of a second: rising, and the final jump still turning
        const Vector3 held = CarPos();
        ASSERT_GT(held.y, 0.1f);
        if (c.ending) {
            ASSERT_GT(held.z, 0.1f);
        }

        c.hold->BroadCastEvent();
        EXPECT_FALSE(root->IsBeginGame);
        Frames(300);  // five seconds: longer than the whole flight
        EXPECT_EQ(CarPos(), held) << "nothing moves the car";
        EXPECT_TRUE(Car()->IsFlying());
        EXPECT_TRUE(log.speedUpEnd.empty());
        EXPECT_TRUE(log.endGame.empty());

        EventManager::OnRegainGameNotify.BroadCastEvent();
        const double landing = c.ending ? 3.0 : 2.0;
        if (c.ending) {
            ASSERT_TRUE(host.RunUntil([&] { return !log.closeToSettlement.empty(); }, 600));
            ASSERT_EQ(log.endGame.size(), 1u);
            EXPECT_NEAR(log.endGame[0] - t0, landing + 5.0, 3 * kFrame);
            EXPECT_NEAR(log.closeToSettlement[0] - log.endGame[0], 2.5, 0.02 + kFrame);
            EXPECT_NEAR(CarPos().z, 0.0f, 1e-4f) << "the turn went on to the middle";
        } else {
            ASSERT_TRUE(host.RunUntil([&] { return !log.speedUpEnd.empty(); }, 600));
            EXPECT_NEAR(log.speedUpEnd[0].at - t0, landing + 5.0, 3 * kFrame);
        }
        EXPECT_NEAR(CarPos().y, 0.0f, 1e-4f);
        EXPECT_FALSE(Car()->IsFlying());
    }
}

TEST_F(FlightTest, ACarPutAwayMidFlightRaisesNothingLater) {
    BuildAndBegin();
    SetChartLastId(50);
    Platform(51, 6.0f);
    Frames(10);
    ctrl->OnDestroyObj(Action<>{});
    Frames(400);
    EXPECT_TRUE(log.endGame.empty());
    EXPECT_TRUE(log.closeToSettlement.empty());
}

}  // namespace
}  // namespace CarGame::car_test
