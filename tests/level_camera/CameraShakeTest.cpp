// The hit's camera shake: an offset of the camera under what the views move, so a view
// change running through it lands exactly, and the camera ends exactly on its mount.
#include "CameraRigFixture.h"
#include "game/camera/CameraShake.h"

namespace CarGame::testing_camera {
namespace {

TEST(CameraShake, AShakeDuringAViewChangeEndsWithTheCameraExactlyInTheView) {
    CameraRig t;  // 50 fps
    t.StartRun();
    auto* shake = t.camera->GetGameObject().GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    // If both were the same transform, the shake's offset and the view change would overwrite each
    // other.
    ASSERT_NE(&t.camera->GetTransform(), &t.CameraTransform()) << "the camera sits under its mount";

    EventManager::OnCarSpeedUpNotify.BroadCastEvent(0.4f);
    // Both events are sent before a frame runs, so the view change and the shake overlap.
    EventManager::OnHeartLostNotify.BroadCastEvent(2);
    float farthest = 0.0f;
    // Nine frames are 0.18 s, which stays inside the 0.2 s shake.
    for (int i = 0; i < 9; ++i) {
        t.host.RunFrames(1);
        // The local position is the offset from the mount alone, so the view change does not show
        // up in it.
        const engine::Vector3 off = t.camera->GetTransform().GetLocalPosition();
        farthest = std::max(farthest, std::max(std::abs(off.x), std::abs(off.y)));
        EXPECT_LE(std::abs(off.x), CameraShake::kAmplitude);
        EXPECT_LE(std::abs(off.y), CameraShake::kAmplitude);
        EXPECT_EQ(off.z, 0.0f);
    }
    // The upper limits above would also hold for a camera that never moved; this check rules that
    // out.
    EXPECT_GT(farthest, CameraShake::kAmplitude / 4.0f);
    // Now 0.58 s have passed since the hit, well beyond the shake.
    t.host.RunFrames(20);
    EXPECT_FALSE(shake->IsShaking());
    t.ExpectView(t.ctrl->m_TargetFov, t.ctrl->m_TargetPos, t.ctrl->m_TargetRote);
    const engine::Vector3 lens = t.camera->GetTransform().GetPosition();
    const engine::Vector3 mount = t.CameraTransform().GetPosition();
    // Exact equality requires the offset to be put back to zero, not merely to fade close to it.
    EXPECT_EQ(lens.x, mount.x);
    EXPECT_EQ(lens.y, mount.y);
    EXPECT_EQ(lens.z, mount.z);
}

TEST(CameraShake, OnlyAHitThatLeavesHeartsShakesAndASecondOneRestartsIt) {
    CameraRig t;
    t.StartRun();
    auto* shake = t.camera->GetGameObject().GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    // The argument is the number of hearts left, so 0 is the fatal hit.
    EventManager::OnHeartLostNotify.BroadCastEvent(0);
    t.host.RunFrames(1);
    EXPECT_FALSE(shake->IsShaking()) << "the fatal hit leaves the scene still behind the fail screen";

    EventManager::OnHeartLostNotify.BroadCastEvent(1);
    t.host.RunFrames(8);  // 0.16 s of 0.2
    EventManager::OnHeartLostNotify.BroadCastEvent(1);
    // This is 0.32 s after the first hit but 0.16 s after the second, so a shake that had not
    // restarted would be over.
    t.host.RunFrames(8);
    EXPECT_TRUE(shake->IsShaking()) << "the second hit starts the shake again";
    // Eleven frames after the second hit make 0.22 s, just past the end.
    t.host.RunFrames(3);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(t.camera->GetTransform().GetLocalPosition().x, 0.0f);
}

}  // namespace
}  // namespace CarGame::testing_camera
