// Parenting and local/world conversions.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace {

// The tolerance is absolute and applied to each axis, leaving room for the float rounding that
// rotations bring in. A miss on one axis does not stop the others from being checked.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldFollowsParentPositionRotationAndScale) {
    engine::Scene scene;
    auto& parent = scene.CreateGameObject("p")->GetTransform();
    auto& child = scene.CreateGameObject("c", &parent)->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z into +x; scale 2 doubles it.
    ExpectNear(child.GetPosition(), {12, 0, 0});
    // The child's own scale was never set, so the 2 comes from the parent alone, just as the yaw
    // below does.
    ExpectNear(child.GetLossyScale(), {2, 2, 2});
    ExpectNear(child.GetEulerAngles(), {0, 90, 0});

    // A world position is stored as a local one: the parent stands at exactly this point, so the
    // child's offset becomes zero whatever the parent's turn and scale.
    child.SetPosition({10, 0, 0});
    ExpectNear(child.GetLocalPosition(), {0, 0, 0});
    // On the way out (1, 2, 3) is scaled to (2, 4, 6), turned to (6, 4, -2) and moved to (16, 4,
    // -2). The inverse must undo these steps in the opposite order to get back.
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsWorldOrLocalOnRequest) {
    engine::Scene scene;
    auto& a = scene.CreateGameObject("a")->GetTransform();
    auto& b = scene.CreateGameObject("b")->GetTransform();
    auto& c = scene.CreateGameObject("c")->GetTransform();
    a.SetLocalPosition({5, 0, 0});
    c.SetLocalPosition({1, 1, 1});
    // With true the world place stays and the local one is worked out anew: x becomes 1 - 5 = -4
    // under a.
    c.SetParent(&a, true);
    ExpectNear(c.GetPosition(), {1, 1, 1});
    ExpectNear(c.GetLocalPosition(), {-4, 1, 1});
    // With false the local numbers are carried over untouched, so the world place may change
    // instead.
    c.SetParent(&b, false);
    ExpectNear(c.GetLocalPosition(), {-4, 1, 1});
    EXPECT_EQ(a.GetChildCount(), 0);
    EXPECT_EQ(b.GetChild(0), &c);
    // c is already a child of b, so accepting this would make each the other's ancestor and a walk
    // up the parents would not end.
    b.SetParent(&c);
    EXPECT_EQ(b.GetParent(), nullptr) << "a cycle is refused";
}

TEST(Transform, SiblingIndexMovesAChildAmongItsSiblings) {
    engine::Scene scene;
    auto& p = scene.CreateGameObject("p")->GetTransform();
    auto& a = scene.CreateGameObject("a", &p)->GetTransform();
    auto& b = scene.CreateGameObject("b", &p)->GetTransform();
    auto& c = scene.CreateGameObject("c", &p)->GetTransform();
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChildren(), (std::vector<engine::Transform*>{&c, &a, &b}));
    c.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(p.GetChildren(), (std::vector<engine::Transform*>{&a, &b, &c}));
    // The index is the place in the finished list: without a the list is {b, c}, and putting a in
    // at 1 gives {b, a, c}.
    a.SetSiblingIndex(1);
    EXPECT_EQ(p.GetChildren(), (std::vector<engine::Transform*>{&b, &a, &c}));
    b.SetAsLastSibling();
    EXPECT_EQ(p.GetChildren(), (std::vector<engine::Transform*>{&a, &c, &b}));
    p.SetAsFirstSibling();  // a root has no siblings to move among
    EXPECT_EQ(p.GetParent(), nullptr);
}

// Compares what the rotations do to a vector, not the angles themselves, since different angles
// can stand for one rotation: 350 and -10 degrees are the same turn.
TEST(Transform, EulerAnglesRoundTrip) {
    const engine::Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 200, 30}, {350, 10, 5}};
    for (const auto& e : cases) {
        engine::Quaternion q = engine::Quaternion::Euler(e);
        engine::Quaternion back = engine::Quaternion::Euler(q.EulerAngles());
        engine::Vector3 v{0.3f, -0.5f, 0.8f};
        ExpectNear(q * v, back * v);
    }
}

// World values are kept between questions: after every kind of change, anywhere up the
// chain, the leaf must answer exactly as a chain built afresh with the same local values.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    engine::Scene scene;
    auto& a = scene.CreateGameObject("a")->GetTransform();
    auto& b = scene.CreateGameObject("b", &a)->GetTransform();
    auto& c = scene.CreateGameObject("c", &b)->GetTransform();
    auto& other = scene.CreateGameObject("other")->GetTransform();
    other.SetLocalPosition({0, 5, 0});
    c.SetLocalPosition({1, 2, 3});

    // Rebuilds the leaf's chain in a scene of its own from local values only, so no world value
    // kept by the tested scene can leak into the expected answer.
    auto fresh = [&](const engine::Transform& leaf) {
        engine::Scene copy;
        engine::Transform* parent = nullptr;
        std::vector<const engine::Transform*> chain;
        // Walks from leaf to root but inserts at the front, so each parent is made before its
        // child.
        for (const engine::Transform* t = &leaf; t != nullptr; t = t->GetParent())
            chain.insert(chain.begin(), t);
        for (const engine::Transform* t : chain) {
            auto& made = copy.CreateGameObject("copy", parent)->GetTransform();
            made.SetLocalPosition(t->GetLocalPosition());
            made.SetLocalRotation(t->GetLocalRotation());
            made.SetLocalScale(t->GetLocalScale());
            parent = &made;
        }
        // After the loop parent is the copy of the leaf itself. The tuple holds values, which
        // outlive the local scene.
        return std::make_tuple(parent->GetPosition(), parent->GetRotation(), parent->GetLossyScale());
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another: each starts from the hierarchy the earlier ones left, so
    // their order matters.
    const Step steps[] = {
        {"move the root",
         [&] {
             a.SetLocalPosition({10, 0, 0});
         }},
        {"turn the middle",
         [&] {
             b.SetLocalEulerAngles({0, 90, 0});
         }},
        {"scale the root",
         [&] {
             a.SetLocalScale({2, 1, 2});
         }},
        {"translate the middle",
         [&] {
             b.Translate({0, 1, 0});
         }},
        {"set the middle's world rotation",
         [&] {
             b.SetRotation(engine::Quaternion::Euler({30, 0, 0}));
         }},
        {"set the root's world position",
         [&] {
             a.SetPosition({-4, 0, 1});
         }},
        {"move the root, then turn and scale it before anything is asked",
         [&] {
             // Three changes with no question between them: the later ones meet values that are
             // already out of date and must still count.
             a.Translate({1, 0, 0});
             a.SetLocalEulerAngles({0, 45, 0});
             a.SetLocalScale({1, 3, 1});
         }},
        {"move the middle under another", [&] { b.SetParent(&other, false); }},
        {"move the new parent",
         [&] {
             // The leaf now hangs below this object through b, so the change has to reach it along
             // the new chain.
             other.SetLocalPosition({0, -3, 7});
         }},
        {"move the middle back, keeping its world place", [&] { b.SetParent(&a, true); }},
        {"take the leaf out to the root", [&] { c.SetParent(nullptr, false); }},
    };
    for (const Step& step : steps) {
        (void)c.GetPosition();  // ask first, so the change must replace what was kept
        step.change();
        const auto [position, rotation, scale] = fresh(c);
        // Compared without a tolerance, so kept values must come from the same arithmetic as fresh
        // ones, down to the last bit.
        EXPECT_EQ(c.GetPosition(), position) << step.what;
        EXPECT_EQ(c.GetRotation(), rotation) << step.what;
        EXPECT_EQ(c.GetLossyScale(), scale) << step.what;
    }
}

}  // namespace
