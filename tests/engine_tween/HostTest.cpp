// Tweens inside a running host: driven by the frames after LateUpdate, found as a scene
// service, and the transform builders on real transforms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vector3;

TEST(TweenHost, TheHostRegistersOneManagerDrivenByItsFrames) {
    engine::HeadlessHost host({.framesPerSecond = 60});
    engine::Scene& scene = host.GetScene();
    engine::TweenManager* tweens = scene.GetService<engine::TweenManager>();
    ASSERT_EQ(tweens, &host.GetTweens());

    engine::Transform& t = scene.CreateGameObject("mover")->GetTransform();
    int completes = 0;
    // Six units in 0.5 s is 12 units a second, so 15 frames of 1/60 s (0.25 s) bring x to 3. The
    // easing is set to linear so that these halfway values can be worked out directly.
    Tween move = tweens->MoveX(t, 6.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    host.RunFrames(15);
    EXPECT_NEAR(t.GetPosition().x, 3.0f, 1e-3f);
    // That makes 29 frames, about 0.483 s, just short of the end.
    host.RunFrames(14);
    EXPECT_TRUE(move.IsActive());
    host.RunFrame();  // the 30th frame of 1/60 s ends the 0.5 s move
    EXPECT_FLOAT_EQ(t.GetPosition().x, 6.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(move.IsActive());
}

// Sets its object's height in Update; a tween on the same value runs after it.
class HeightWriter : public engine::Component {
public:
    // Writing 0 in each frame makes the order visible: if the tween ran before this, the frame
    // would end with a height of 0.
    void Update() override {
        Vector3 p = GetTransform().GetLocalPosition();
        p.y = 0.0f;
        GetTransform().SetLocalPosition(p);
    }
};

TEST(TweenHost, TweensWriteAfterTheFrameUpdates) {
    engine::HeadlessHost host({.framesPerSecond = 50});
    engine::GameObject* car = host.GetScene().CreateGameObject("car");
    car->AddComponent<HeightWriter>();
    host.GetTweens().LocalMoveY(car->GetTransform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    // 25 frames at 50 fps are 0.5 s, half of the one-second rise to 2.
    host.RunFrames(25);
    EXPECT_NEAR(car->GetTransform().GetLocalPosition().y, 1.0f, 1e-4f)
        << "the tween's value is what the frame shows";
}

TEST(TweenHost, ComponentsKillTheirTweensAsTheyGo) {
    class Spinner : public engine::Component {
    public:
        void OnEnable() override {
            auto* tweens = GetScene().GetService<engine::TweenManager>();
            // One relative turn of 360 degrees a second, looping without end. Such a tween never
            // finishes by itself, so OnDisable has to end it.
            tweens->LocalRotate(GetTransform(), {0.0f, 360.0f, 0.0f}, 1.0f, engine::RotateMode::FastBeyond360)
                .SetRelative()
                .SetLoops(engine::kInfiniteLoops, engine::LoopType::Incremental)
                .SetEase(Ease::Linear);
        }
        // Kill matches by target address, so this must be the same transform that OnEnable passed
        // to LocalRotate.
        void OnDisable() override { GetScene().GetService<engine::TweenManager>()->Kill(&GetTransform()); }
    };
    auto host = std::make_unique<engine::HeadlessHost>();
    engine::GameObject* table = host->GetScene().CreateGameObject("turntable");
    table->AddComponent<Spinner>();
    host->RunFrames(15);  // a quarter turn at 60 fps
    EXPECT_NEAR(table->GetTransform().GetLocalEulerAngles().y, 90.0f, 0.05f);
    EXPECT_TRUE(host->GetTweens().IsTweening(&table->GetTransform()));
    table->SetActive(false);
    // No frame runs between switching the object off and this check, so OnDisable must have killed
    // the tween within SetActive itself.
    EXPECT_FALSE(host->GetTweens().IsTweening(&table->GetTransform()));
    // Switching it on again starts a new spin, which gives Destroy a live tween to clean up.
    table->SetActive(true);
    host->GetScene().Destroy(table);
    host->RunFrame();
    EXPECT_EQ(host->GetTweens().GetActiveCount(), 0);
    host.reset();  // tearing down with tweens alive in the scene is safe too
}

TEST(TweenHost, TransformBuilders) {
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    engine::TweenManager& tweens = host.GetTweens();
    engine::Transform& parent = scene.CreateGameObject("parent")->GetTransform();
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    engine::Transform& child = scene.CreateGameObject("child", &parent)->GetTransform();
    engine::Transform& other = scene.CreateGameObject("other")->GetTransform();

    // The parent's tweens first: tweens run in the order they were made, so the child's
    // world move is written after its parent has moved.
    tweens.ScaleY(parent, 2.0f, 1.0f);
    // The parent ends up both stretched along y and turned by 90 degrees, so the child's local
    // position has to be worked out through all of that for its world position to come out at (12,
    // 1, 0).
    tweens.RotateQuaternion(parent, engine::Quaternion::Euler(0.0f, 0.0f, 90.0f), 1.0f);
    tweens.Move(child, {12.0f, 1.0f, 0.0f}, 1.0f);
    tweens.MoveZ(other, -1.4f, 1.0f);
    tweens.LocalMoveX(other, 3.0f, 1.0f);  // two axes of one vector, two tweens
    tweens.Scale(other, 0.625f, 1.0f);
    tweens.LocalRotate(other, {0.0f, -15.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&child));
    // One update as long as every tween here takes each of them straight to its end, so the easing
    // has no effect on the values checked below.
    tweens.Update(1.0f);

    EXPECT_NEAR(child.GetPosition().x, 12.0f, 1e-4f) << "world position, under a parent that also turned";
    EXPECT_NEAR(child.GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(other.GetPosition().z, -1.4f, 1e-5f);
    EXPECT_NEAR(other.GetLocalPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(other.GetLocalScale().x, 0.625f, 1e-5f);
    EXPECT_NEAR(parent.GetLocalScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(parent.GetLocalScale().x, 1.0f, 1e-5f);
    // Euler angles are read back within a full turn, so -15 comes out as 345.
    EXPECT_NEAR(other.GetLocalEulerAngles().y, 345.0f, 1e-3f);
    EXPECT_NEAR(parent.GetEulerAngles().z, 90.0f, 1e-3f);
}

TEST(TweenHost, RotationFromNearlyAFullTurnGoesTheShortWay) {
    engine::HeadlessHost host;
    engine::Transform& car = host.GetScene().CreateGameObject("car")->GetTransform();
    car.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    std::vector<float> yaws;
    // The callback runs after the tween has written its value, so each yaw recorded belongs to the
    // update in progress.
    host.GetTweens().LocalRotate(car, {0.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        yaws.push_back(car.GetLocalEulerAngles().y);
    });
    host.GetTweens().Update(0.25f);
    host.GetTweens().Update(0.25f);
    ASSERT_EQ(yaws.size(), 2u);
    // From 350 to 0 the short way is 10 degrees upwards, so halfway is 355. Going down through the
    // whole range would show 175 here.
    EXPECT_NEAR(yaws[0], 355.0f, 1e-3f);
    EXPECT_NEAR(yaws[1], 0.0f, 1e-3f);
}

}  // namespace
