// The camera keeping level with the car across the road: its limits, its easing, when
// it follows, clearing the target, and a run's frames staying off the heap.
#include "CameraRigFixture.h"
#include "support/AllocationCounter.h"

namespace CarGame::testing_camera {
namespace {

// Checks how the camera trails the car along z, using a rig at 50 fps and a bare transform as the
// car. SetUp creates the car in the rig's scene and hands it over through the follow event. Tests
// then move its z, run frames and read the camera's z. Following needs both a target and an active
// run, so tests start a run before expecting any movement.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = &t.host.GetScene().CreateGameObject("Car")->GetTransform();
        EventManager::OnSetCameraFollow.BroadCastEvent(car);
    }
    float CameraZ() { return t.CameraTransform().GetPosition().z; }
    void SetCarZ(float z) { car->SetPosition({0.0f, 0.0f, z}); }

    CameraRig t;  // 50 fps
    engine::Transform* car = nullptr;
};

TEST_F(CameraFollowTest, EasesTowardTheCarByTheSpeedTimesTheFrameTime) {
    EXPECT_EQ(t.follow->FollowTarget, car);
    t.StartRun();
    // Read after the lead-in, because starting a run moves the camera away from its home view.
    const float z0 = CameraZ();
    SetCarZ(0.5f);
    t.host.RunFrame();
    const float fraction = t.follow->CameraFollowSpeed * t.host.GetFrameTime();
    EXPECT_NEAR(CameraZ(), z0 + (0.5f - z0) * fraction, 1e-5f);
    // Each frame closes the same fraction of the remaining gap, so the camera nears the car
    // gradually. 200 frames are 4 s, enough to bring the gap under the tolerance.
    t.host.RunFrames(200);
    EXPECT_NEAR(CameraZ(), 0.5f, 1e-4f);
}

TEST_F(CameraFollowTest, StaysWithinTheLimitsWhereverTheCarGoes) {
    t.StartRun();
    const float limit = t.follow->CameraFollowMaxZ;
    for (float z : {1.4f, -1.4f, 3.0f, -10.0f}) {
        SCOPED_TRACE(z);
        SetCarZ(z);
        for (int i = 0; i < 100; ++i) {
            t.host.RunFrame();
            // Checked on every frame, not just at the end, so that a brief excursion past the
            // limit while easing also fails.
            ASSERT_LE(std::fabs(CameraZ()), limit + 1e-5f);
        }
        EXPECT_NEAR(CameraZ(), z > 0 ? limit : -limit, 1e-3f);
    }
}

TEST_F(CameraFollowTest, AHugeSpeedLandsOnTheTargetWithoutOvershoot) {
    // At 0.02 s a frame this speed gives a raw fraction of 20. Unclamped, the camera would move
    // twenty times the gap and fly past the car.
    t.follow->CameraFollowSpeed = 1000.0f;  // fraction clamped to 1
    t.StartRun();
    SetCarZ(0.3f);
    t.host.RunFrame();
    EXPECT_FLOAT_EQ(CameraZ(), 0.3f);
}

TEST_F(CameraFollowTest, FollowsOnlyWhileARunIsActive) {
    SetCarZ(0.8f);
    t.host.RunFrames(50);  // menus: no run
    EXPECT_FLOAT_EQ(CameraZ(), t.ctrl->m_InitCameraPos.z);
    t.StartRun();
    t.host.RunFrames(100);
    EXPECT_NEAR(CameraZ(), 0.8f, 1e-3f);
    // A failed run keeps its target but is no longer active, so the camera stays at 0.8 when the
    // car moves away.
    EventManager::OnGameFail.BroadCastEvent();
    EXPECT_FALSE(t.root->IsBeginGame);
    SetCarZ(-0.8f);
    t.host.RunFrames(50);
    EXPECT_NEAR(CameraZ(), 0.8f, 1e-3f);
}

TEST_F(CameraFollowTest, ClearingTheTargetSnapsToTheCentreAndStopsFollowing) {
    t.StartRun();
    SetCarZ(0.9f);
    t.host.RunFrames(100);
    const engine::Vector3 before = t.CameraTransform().GetPosition();
    // The snap happens inside the broadcast, as no frame runs before the position is read. Only z
    // is changed.
    EventManager::OnSetCameraFollow.BroadCastEvent(nullptr);
    EXPECT_EQ(t.follow->FollowTarget, nullptr);
    const engine::Vector3 after = t.CameraTransform().GetPosition();
    EXPECT_FLOAT_EQ(after.z, 0.0f);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    SetCarZ(-1.0f);
    t.host.RunFrames(50);
    EXPECT_FLOAT_EQ(CameraZ(), 0.0f);
}

TEST_F(CameraFollowTest, ARunsFramesAllocateNothing) {
    t.StartRun();
    // Two frames run before counting starts, which leaves the lead-in and the first frames of the
    // run out of the count.
    t.host.RunFrames(2);
    // The first view change of the run is counted too: the rig made its tweens up front.

    testing_support::CountAllocations count;
    for (int i = 0; i < 300; ++i) {
        SetCarZ(std::sin(static_cast<float>(i) * 0.05f) * 1.4f);
        // The 0.6 s flight takes 30 frames and ends at about frame 80, before its return begins at
        // frame 100. The count thus covers tweens starting, running and finishing, with the
        // follower working all the while.
        if (i == 50) EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.6f);
        if (i == 100) EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(0.6f);
        if (i == 150) EventManager::OnCarUiSpeedUpNotify.BroadCastEvent();
        if (i == 250) EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(1.0f);
        t.host.RunFrame();
    }
    EXPECT_EQ(count.Stop(), 0u);
    EXPECT_NE(CameraZ(), 0.0f);  // it did follow
}

}  // namespace
}  // namespace CarGame::testing_camera
