// Finding components by type number: the made type, its bases, never a sibling type,
// and destroyed components skipped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"

namespace {

class Shape : public engine::Component {};
class Disc : public Shape {};
class Ring : public Disc {};
class Label : public engine::Component {};

TEST(ComponentType, LookupsFindTheMadeTypeAndItsBases) {
    engine::Scene scene;
    engine::GameObject* o = scene.CreateGameObject("o");
    Label* label = o->AddComponent<Label>();
    Ring* ring = o->AddComponent<Ring>();
    Disc* disc = o->AddComponent<Disc>();

    // Asked twice each: the second answer comes from what the first learned.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o->GetComponent<Label>(), label);
        EXPECT_EQ(o->GetComponent<Shape>(), ring) << "a base finds the first derived component";
        EXPECT_EQ(o->GetComponent<Disc>(), ring);
        EXPECT_EQ(o->GetComponent<Ring>(), ring);
        EXPECT_FALSE(disc->Is<Ring>()) << "a base is not its derived type";
        EXPECT_TRUE(ring->Is<engine::Component>());
        EXPECT_FALSE(label->Is<Shape>());
    }

    engine::GameObject* child = scene.CreateGameObject("child", &o->GetTransform());
    Disc* childDisc = child->AddComponent<Disc>();
    std::vector<Shape*> shapes;
    o->GetComponentsInChildren(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{ring, disc, childDisc}));

    scene.DestroyImmediate(child);
    scene.CreateGameObject("other")->AddComponent<Label>();
    EXPECT_EQ(scene.FindObjectOfType<Disc>(), ring);
    EXPECT_EQ(o->GetComponentInChildren<Ring>(), ring);
    EXPECT_NE(label->GetTypeId(), ring->GetTypeId());
}

}  // namespace
