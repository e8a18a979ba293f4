// Steering by keys through the drag finger: a tap moves exactly one lane and lifts the
// finger, taps in a row add lanes, a held key slides until let go, and no key steers
// outside a run or while a text field holds the keyboard. None of it allocates.
#include "CarFixture.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/car/CarKeySteering.h"
#include "support/AllocationCounter.h"

namespace CarGame::car_test {
namespace {

using engine::KeyCode;

class KeySteeringTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        keys = ctrl->GetGameObject().AddComponent<CarKeySteering>();
    }
    void Down(KeyCode k) {
        host.GetInput().Post(engine::InputEvent::KeyDown(k));
        host.RunFrame();
    }
    void Up(KeyCode k) {
        host.GetInput().Post(engine::InputEvent::KeyUp(k));
        host.RunFrame();
    }
    void Tap(KeyCode k) {
        Down(k);
        Up(k);
    }
    // Runs until the car rests on a lane with the finger lifted; false if it never does.
    bool Settle(int maxFrames = 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!keys->TargetZ() && host.GetInput().GetTouchCount() == 0) return true;
            host.RunFrame();
        }
        return false;
    }
    CarKeySteering* keys = nullptr;
};

TEST_F(KeySteeringTest, ATapMovesOneLaneAndTapsInARowAddLanes) {
    BuildAndBegin();
    ASSERT_FLOAT_EQ(CarPos().z, 0.0f);
    struct Case {
        std::vector<KeyCode> taps;
        float z;  // where the car stands afterwards
    };
    const Case cases[] = {
        {{KeyCode::Right}, -0.6f},                 // a finger going right steers toward negative z
        {{KeyCode::Left, KeyCode::A}, 0.6f},       // two taps in a row: two lanes
        {{KeyCode::D}, 0.0f},                      // D as Right
        {{KeyCode::Right, KeyCode::Right, KeyCode::Right}, -1.2f},  // the third goes nowhere: no lane there
        {{KeyCode::Left}, -0.6f},
    };
    Frames(30);  // the car's pictures and effects finish loading first
    testing_support::CountAllocations allocations;
    for (const Case& c : cases) {
        for (KeyCode k : c.taps) Tap(k);
        ASSERT_TRUE(Settle());
        EXPECT_NEAR(CarPos().z, c.z, CarKeySteering::kOnLane);
    }
    EXPECT_EQ(allocations.Stop(), 0u) << "steering by keys allocates nothing during a run";
}

TEST_F(KeySteeringTest, AHeldKeySlidesUntilLetGo) {
    BuildAndBegin();
    Down(KeyCode::Left);
    Frames(60);  // a second: past the hold time, sliding
    EXPECT_TRUE(keys->IsSliding());
    const float slid = CarPos().z;
    EXPECT_GT(slid, 0.6f + CarKeySteering::kOnLane) << "further than the one lane of a tap";
    Up(KeyCode::Left);
    Frames(2);
    const float stopped = CarPos().z;
    Frames(30);
    EXPECT_FLOAT_EQ(CarPos().z, stopped) << "a slide ends where the key is let go";
    EXPECT_EQ(host.GetInput().GetTouchCount(), 0);
}

// Takes the keyboard every frame, as a focused text field does.
struct KeyboardTaker : engine::Component {
    void Update() override { GetScene().GetService<engine::Input>()->ClaimKeyboard(); }
};

TEST_F(KeySteeringTest, NoKeySteersOutsideARunOrWhileATextFieldHoldsTheKeyboard) {
    ctrl->OnInit(1001);
    Tap(KeyCode::Right);
    Frames(30);
    EXPECT_FLOAT_EQ(CarPos().z, 0.0f) << "before the run";
    EXPECT_EQ(host.GetInput().GetTouchCount(), 0);

    EventManager::OnBeginGame.BroadCastEvent();
    engine::GameObject* field = host.GetScene().CreateGameObject("Field");
    field->AddComponent<KeyboardTaker>();
    Tap(KeyCode::Right);
    Frames(30);
    EXPECT_FLOAT_EQ(CarPos().z, 0.0f) << "while a text field takes the keys";
    field->SetActive(false);
    Tap(KeyCode::Right);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(CarPos().z, -0.6f, CarKeySteering::kOnLane);

    EventManager::OnCreateStageNotify.BroadCastEvent();
    Tap(KeyCode::Left);
    Frames(30);
    EXPECT_NEAR(CarPos().z, -0.6f, CarKeySteering::kOnLane) << "once the finale begins";
}

}  // namespace
}  // namespace CarGame::car_test
