// The small animator: playing states by name and hash, time advancing with the speeds,
// transitions on parameters and at exit times, end-of-clip calls, and clips that move
// transforms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"

using namespace engine;

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

// Idle (1 s, loops) -> Jump when JumpState == 1; Jump (0.5 s) -> Land at its end;
// Land (2 s) -> Idle on the Hit trigger. Jump moves the object up and back down and
// squashes its "Body" child.
std::shared_ptr<AnimatorController> MakeController() {
    auto idle = std::make_shared<AnimationClip>("Car_Idle", 1.0f, true);
    auto jump = std::make_shared<AnimationClip>("Car_Jump_Up", 0.5f);
    jump->AddCurve("", AnimatedProperty::LocalPosition,
                   {{0.0f, {0, 0, 0}}, {0.25f, {0, 2, 0}}, {0.5f, {0, 0, 0}}});
    jump->AddCurve("Body", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.5f, {1, 0.5f, 1}}});
    jump->AddCurve("Missing/Part", AnimatedProperty::LocalScale, {{0.0f, {9, 9, 9}}});
    auto land = std::make_shared<AnimationClip>("Car_Land", 2.0f);

    auto c = std::make_shared<AnimatorController>();
    c->name = "Car";
    c->AddState("Idle", idle);
    c->AddState("Jump", jump);
    c->AddState("Land", land);
    c->AddParameter("JumpState", Type::Int);
    c->AddParameter("Curved", Type::Float, 0.5f);
    c->AddParameter("Grounded", Type::Bool, 1.0f);
    c->AddParameter("Hit", Type::Trigger);
    c->AddTransition("Idle", "Jump")->When("JumpState", Mode::Equals, 1);
    c->AddTransition("Jump", "Land")->WithExitTime(1.0f);
    c->AddTransition("Land", "Idle")->When("Hit", Mode::If);
    c->AddClip(std::make_shared<AnimationClip>("Car_Jump_Down", 0.4f));
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* car = scene.CreateGameObject("Car");
        body = &scene.CreateGameObject("Body", &car->GetTransform())->GetTransform();
        animator = car->AddComponent<Animator>();
        animator->SetController(controller);
    }
    bool IsIn(const char* state) const { return animator->GetCurrentAnimatorStateInfo().IsName(state); }
    float Time() const { return animator->GetCurrentAnimatorStateInfo().normalizedTime; }

    Scene scene;
    MainLoop loop{scene};
    std::shared_ptr<AnimatorController> controller = MakeController();
    Animator* animator = nullptr;
    Transform* body = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, PlayByNameOrHash) {
    EXPECT_TRUE(IsIn("Idle")) << "the first state is the default";
    animator->Play("Land");
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Land"));
    EXPECT_TRUE(info.IsName("Base Layer.Land"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Land"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);

    animator->Play(Animator::StringToHash("Jump"));
    EXPECT_TRUE(IsIn("Jump"));
    EXPECT_EQ(Animator::StringToHash("Jump"), Animator::StringToHash(std::string("Ju") + "mp"));
    EXPECT_NE(Animator::StringToHash("Jump"), Animator::StringToHash("jump"));

    // Play keeps the time of the state already playing unless a time is given.
    animator->Play("Idle");
    animator->Step(0.3f);
    animator->Play("Idle");
    EXPECT_NEAR(Time(), 0.3f, 1e-5f);
    animator->Play("Idle", 0.0f);
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    animator->Play("Land", 0.5f);
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    // CrossFade switches at once and starts over even in the same state.
    animator->CrossFade("Land", 0.0f);
    EXPECT_TRUE(IsIn("Land"));
    EXPECT_FLOAT_EQ(Time(), 0.0f);

    // An unknown state is logged and changes nothing.
    const LogLevel before = GetLogThreshold();
    SetLogThreshold(LogLevel::Silent);
    animator->Play("NoSuchState");
    animator->Play(12345);
    SetLogThreshold(before);
    EXPECT_TRUE(IsIn("Land"));
}

TEST_F(AnimatorTest, NormalizedTimeFollowsTheSpeeds) {
    animator->Play("Land");  // 2 s long
    animator->Step(0.5f);
    EXPECT_NEAR(Time(), 0.25f, 1e-5f);
    animator->speed = 2.0f;
    animator->Step(0.5f);
    EXPECT_NEAR(Time(), 0.75f, 1e-5f);
    animator->speed = 0.0f;  // paused
    animator->Step(1.0f);
    EXPECT_NEAR(Time(), 0.75f, 1e-5f);

    // A clip length over a wanted duration as the speed: the clip ends in that duration.
    animator->Play("Jump", 0.0f);
    animator->speed = animator->GetClipLength("Car_Jump_Up") / 0.25f;
    for (int i = 0; i < 14; ++i) loop.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(Time(), 14.0f / 60.0f * 4.0f, 1e-4f);
    loop.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(IsIn("Land")) << "the whole clip played in 0.25 s";

    // A disabled animator does not advance with the frames.
    animator->Play("Land", 0.0f);
    animator->speed = 1.0f;
    animator->SetEnabled(false);
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    animator->SetEnabled(true);
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(Time(), 0.25f, 1e-4f);

    EXPECT_FLOAT_EQ(animator->GetClipLength("Car_Jump_Down"), 0.4f) << "a clip without a state";
    EXPECT_FLOAT_EQ(animator->GetClipLength("Car_Jump_Sideways"), 0.0f) << "a missing clip counts as 0";
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    EXPECT_EQ(animator->GetInteger("JumpState"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Curved"), 0.5f);
    EXPECT_TRUE(animator->GetBool("Grounded"));

    animator->SetInteger("JumpState", 3);
    animator->Step(0.1f);
    EXPECT_TRUE(IsIn("Idle")) << "only JumpState == 1 leaves Idle";
    animator->SetInteger(Animator::StringToHash("JumpState"), 1);
    EXPECT_TRUE(IsIn("Idle")) << "transitions are checked when the animator advances";
    animator->Step(0.1f);
    EXPECT_TRUE(IsIn("Jump"));
    EXPECT_FLOAT_EQ(Time(), 0.0f);

    // Exit time: Jump moves on to Land once a whole pass has played.
    animator->Step(0.49f);
    EXPECT_TRUE(IsIn("Jump"));
    animator->Step(0.02f);
    EXPECT_TRUE(IsIn("Land"));

    // Land leaves on the Hit trigger only.
    animator->Step(1.0f);
    EXPECT_TRUE(IsIn("Land"));
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    animator->Step(0.1f);
    EXPECT_TRUE(IsIn("Idle"));
}

TEST_F(AnimatorTest, OneTransitionPerStepAndTriggersAreSpent) {
    animator->Play("Land");
    animator->SetInteger("JumpState", 1);
    animator->SetTrigger("Hit");
    animator->Step(0.1f);
    EXPECT_TRUE(IsIn("Idle"));
    EXPECT_FALSE(animator->GetBool("Hit"));
    animator->Step(0.1f);
    EXPECT_TRUE(IsIn("Jump"));

    // Rebind: back to the default state and the default values.
    animator->SetFloat("Curved", 3.0f);
    animator->SetTrigger("Hit");
    animator->Rebind();
    EXPECT_TRUE(IsIn("Idle"));
    EXPECT_EQ(animator->GetInteger("JumpState"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Curved"), 0.5f);
    EXPECT_FALSE(animator->GetBool("Hit"));
}

TEST_F(AnimatorTest, WrongParametersAreLoggedAndReadAsZero) {
    const LogLevel before = GetLogThreshold();
    SetLogThreshold(LogLevel::Silent);
    animator->SetInteger("Curved", 4);  // a float parameter
    animator->SetFloat("NoSuchParameter", 1.0f);
    animator->SetBool("JumpState", true);
    EXPECT_EQ(animator->GetInteger("NoSuchParameter"), 0);
    EXPECT_FALSE(animator->GetBool("NoSuchParameter"));
    SetLogThreshold(before);
    EXPECT_FLOAT_EQ(animator->GetFloat("Curved"), 0.5f);
    EXPECT_EQ(animator->GetInteger("JumpState"), 0);
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("Curved")));
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("curved")));

    // Without a controller every call is harmless.
    GameObject* bare = scene.CreateGameObject("Bare");
    auto* none = bare->AddComponent<Animator>();
    SetLogThreshold(LogLevel::Silent);
    none->Play("Idle");
    none->SetInteger("JumpState", 1);
    SetLogThreshold(before);
    none->Step(1.0f);
    EXPECT_EQ(none->GetCurrentAnimatorStateInfo().shortNameHash, 0);
    EXPECT_FLOAT_EQ(none->GetClipLength("Car_Idle"), 0.0f);
}

TEST_F(AnimatorTest, EndOfClipCallback) {
    std::vector<std::string> ended;
    animator->onClipEnd = [&ended](Animator&, const AnimatorStateInfo& info) {
        ended.push_back(info.IsName("Idle") ? "Idle" : info.IsName("Jump") ? "Jump" : "Land");
    };
    // A looping clip ends every pass.
    for (int i = 0; i < 25; ++i) animator->Step(0.1f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Idle", "Idle"}));

    // A clip that does not loop ends once, however long it then holds.
    ended.clear();
    animator->Play("Land");
    for (int i = 0; i < 50; ++i) animator->Step(0.1f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Land"}));
    EXPECT_NEAR(Time(), 2.5f, 1e-4f);

    // The call comes before the transitions; a state played inside it wins.
    ended.clear();
    animator->onClipEnd = [&ended](Animator& a, const AnimatorStateInfo& info) {
        ended.push_back(info.IsName("Jump") ? "Jump" : "other");
        if (info.IsName("Jump")) a.Play("Idle", 0.0f);
    };
    animator->Play("Jump", 0.0f);
    animator->Step(0.6f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(IsIn("Idle")) << "not Land, where the exit-time transition leads";
}

TEST_F(AnimatorTest, KeyframedClipsMoveTransforms) {
    animator->GetTransform().SetLocalPosition({5, 0, 0});
    animator->Play("Jump");
    animator->Step(0.125f);
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().x, 0.0f, 1e-5f)
        << "the curve sets all three axes";
    EXPECT_NEAR(body->GetLocalScale().y, 0.875f, 1e-5f);
    animator->Step(0.125f);
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().y, 2.0f, 1e-5f);
    // Through scene frames at half speed: 0.25 s more of clip in 0.5 s.
    animator->speed = 0.5f;
    for (int i = 0; i < 15; ++i) loop.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().y, 1.0f, 1e-3f);

    // A clip that does not loop holds its last pose when it ends (here just as the
    // exit-time transition leaves it for a clip without curves).
    animator->speed = 1.0f;
    animator->Play("Jump", 0.9f);
    animator->Step(0.2f);
    EXPECT_TRUE(IsIn("Land"));
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(body->GetLocalScale().y, 0.5f, 1e-5f);
    EXPECT_EQ(animator->GetTransform().GetLocalScale(), Vector3::One()) << "no curve for the root's scale";

    // Curves sample linearly and clamp outside their keys.
    const AnimationCurve3 curve{
        "", AnimatedProperty::LocalEulerAngles, {{1.0f, {0, 10, 0}}, {3.0f, {0, 30, 0}}}};
    EXPECT_EQ(curve.Evaluate(0.0f), Vector3(0, 10, 0));
    EXPECT_EQ(curve.Evaluate(2.0f), Vector3(0, 20, 0));
    EXPECT_EQ(curve.Evaluate(9.0f), Vector3(0, 30, 0));
}

TEST(AnimatorController, RefusesBrokenDefinitions) {
    const LogLevel before = GetLogThreshold();
    SetLogThreshold(LogLevel::Silent);
    AnimatorController c;
    EXPECT_EQ(c.AddState("A", nullptr), 0);
    EXPECT_EQ(c.AddState("A", nullptr), -1) << "duplicate name";
    EXPECT_EQ(c.AddTransition("A", "B"), nullptr);
    const int first = c.AddParameter("p", Type::Int);
    EXPECT_EQ(c.AddParameter("p", Type::Float), first) << "the first definition stays";
    EXPECT_FALSE(c.SetDefaultState("B"));
    SetLogThreshold(before);
    EXPECT_EQ(c.GetParameters().size(), 1u);
    EXPECT_EQ(c.GetParameters()[0].type, Type::Int);
}
