// Steering by touch deltas: the step per frame, the lane edges, the yaw and its limits,
// the return to straight, and when touches do not steer at all.
#include <cmath>

#include "CarFixture.h"

namespace CarGame::car_test {
namespace {

using SteeringTest = CarFixture;

TEST_F(SteeringTest, ADragMovesTheCarAcrossByDeltaTimesFrameTimeTimesSpeed) {
    BuildAndBegin();
    FingerDown();
    EXPECT_FLOAT_EQ(CarPos().z, 0.0f) << "a finger that only went down does not steer";
    Drag(30.0f, 1);
    // 30 px in 1/60 s at 0.5: 0.25 toward negative z; the car stands at -0.7 along the road.
    EXPECT_NEAR(CarPos().z, -0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(CarPos().x, CarEntity::kDrivePosX);
    EXPECT_TRUE(ctrl->m_IsDragging);
    Drag(-60.0f, 1);
    EXPECT_NEAR(CarPos().z, 0.25f, 1e-5f) << "a finger moving left moves the car toward positive z";
}

TEST_F(SteeringTest, TheCarNeverLeavesTheLanes) {
    BuildAndBegin();
    FingerDown();
    for (float dx : {80.0f, -80.0f}) {
        for (int i = 0; i < 60; ++i) {
            Drag(dx, 1);
            ASSERT_LE(std::fabs(CarPos().z), 1.4f + 1e-6f) << "frame " << i;
        }
        EXPECT_NEAR(CarPos().z, dx > 0 ? -1.4f : 1.4f, 1e-6f);
        EXPECT_TRUE(Car()->IsRotation()) << "at the edge the car counts as at its steering limit";
        EXPECT_FALSE(ctrl->m_IsDragging) << "at the limit the finger no longer drives the yaw";
    }
}

TEST_F(SteeringTest, YawFollowsTheFingerWithinFifteenDegreesEitherWay) {
    BuildAndBegin();
    FingerDown();
    // Small steps so the car stays off the edges while the yaw saturates.
    float maxYaw = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Drag(8.0f, 1);
        maxYaw = std::max(maxYaw, Yaw());
        ASSERT_LE(std::fabs(Yaw()), 15.0f + 1e-3f) << "frame " << i;
    }
    EXPECT_GT(maxYaw, 10.0f) << "the yaw follows a finger moving right";
    ASSERT_FALSE(Car()->IsRotation());
    float minYaw = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Drag(-8.0f, 1);
        minYaw = std::min(minYaw, Yaw());
        ASSERT_LE(std::fabs(Yaw()), 15.0f + 1e-3f) << "frame " << i;
    }
    EXPECT_LT(minYaw, -10.0f) << "and the other way for a finger moving left";
    // One huge jump in a frame is still clamped.
    Drag(-5000.0f, 1);
    EXPECT_LE(std::fabs(Yaw()), 15.0f + 1e-3f);
}

TEST_F(SteeringTest, WithoutFingerMovementTheYawReturnsToStraightEveryFrame) {
    BuildAndBegin();
    FingerDown();
    Drag(8.0f, 12);
    const float turned = Yaw();
    ASSERT_GT(turned, 5.0f);
    // A finger held still and no finger at all both let the car straighten, frame by frame.
    float previous = turned;
    for (int i = 0; i < 5; ++i) {
        Frames(1);  // the finger stays down without moving
        EXPECT_LT(Yaw(), previous) << "held still, frame " << i;
        EXPECT_FALSE(ctrl->m_IsDragging);
        previous = Yaw();
    }
    const float across = CarPos().z;
    ASSERT_LT(across, -0.5f);
    FingerUp();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_LT(Yaw(), previous) << "lifted, frame " << i;
        previous = Yaw();
    }
    Frames(80);
    EXPECT_NEAR(Yaw(), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(CarPos().z, across) << "a lifted finger leaves the car where it was steered";
}

TEST_F(SteeringTest, AtTheLaneEdgeTheCarStraightensWhileTheFingerStillPushes) {
    BuildAndBegin();
    FingerDown();
    for (int i = 0; i < 100 && !Car()->IsRotation(); ++i) Drag(20.0f, 1);
    ASSERT_TRUE(Car()->IsRotation());
    const float atEdge = Yaw();
    ASSERT_GT(atEdge, 5.0f);
    Drag(20.0f, 40);
    EXPECT_LT(Yaw(), atEdge * 0.1f);
    EXPECT_NEAR(CarPos().z, -1.4f, 1e-6f);
}

TEST_F(SteeringTest, TouchesDoNotSteerBeforeTheRunAfterItOrOnceTheFinaleBegins) {
    ctrl->OnInit(1001);
    FingerDown();
    Drag(30.0f, 3);
    EXPECT_FLOAT_EQ(CarPos().z, 0.0f) << "before OnBeginGame";

    EventManager::OnBeginGame.BroadCastEvent();
    Drag(30.0f, 1);
    const float steered = CarPos().z;
    ASSERT_LT(steered, 0.0f);

    EventManager::OnApplicationPauseNotify.BroadCastEvent();  // the run pauses
    Drag(30.0f, 3);
    EXPECT_FLOAT_EQ(CarPos().z, steered) << "paused";

    EventManager::OnRegainGameNotify.BroadCastEvent();
    EventManager::OnCreateStageNotify.BroadCastEvent();
    EXPECT_TRUE(ctrl->m_isCreateStage);
    Drag(30.0f, 3);
    EXPECT_FLOAT_EQ(CarPos().z, steered) << "after the finale began";
}

}  // namespace
}  // namespace CarGame::car_test
