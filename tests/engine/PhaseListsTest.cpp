// The scene calls only live components in each phase, yet in the order it always had:
// waking order for the per-frame calls, first enabling for Start, whatever activation,
// enabling and destruction happen meanwhile, also from inside the calls themselves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"

namespace {

using Log = std::vector<std::string>;

// Records Start and Update; a hook may act from inside either.
class Probe : public engine::Component {
public:
    Probe(Log& log, std::string tag) : m_Log(log), m_Tag(std::move(tag)) {}
    std::function<void()> onStart, onUpdate;

protected:
    void Start() override {
        m_Log.push_back(m_Tag + ".Start");
        if (onStart) onStart();
    }
    void Update() override {
        m_Log.push_back(m_Tag);
        if (onUpdate) onUpdate();
    }

private:
    Log& m_Log;
    std::string m_Tag;
};

// Does nothing in any phase, as most components of a level do.
class Inert : public engine::Component {};

// Frame by frame: the Update calls only (Start lines dropped).
Log Updates(const Log& log) {
    Log out;
    for (const auto& l : log)
        if (l.find(".Start") == std::string::npos) out.push_back(l);
    return out;
}

struct Fixture {
    Log log;
    engine::HeadlessHost host{{.framesPerSecond = 50}};
    engine::Scene& scene = host.GetScene();

    Probe* Make(const std::string& tag, engine::Transform* parent = nullptr) {
        return scene.CreateGameObject(tag, parent)->AddComponent<Probe>(log, tag);
    }
    Log Frame() {
        log.clear();
        host.RunFrame();
        return log;
    }
};

TEST(PhaseLists, ActivationKeepsWakingOrder) {
    Fixture f;
    f.Make("a");
    engine::GameObject* parent = f.scene.CreateGameObject("parent");
    f.Make("b", &parent->GetTransform());
    f.Make("c");
    EXPECT_EQ(Updates(f.Frame()), (Log{"a", "b", "c"}));

    parent->SetActive(false);
    EXPECT_EQ(f.Frame(), (Log{"a", "c"})) << "a child of an inactive parent is not called";
    parent->SetActive(true);
    EXPECT_EQ(f.Frame(), (Log{"a", "b", "c"})) << "back in its place, not at the end";

    f.scene.FindIncludingInactive("c")->GetComponent<Probe>()->SetEnabled(false);
    f.scene.FindIncludingInactive("a")->GetComponent<Probe>()->SetEnabled(false);
    f.scene.FindIncludingInactive("a")->GetComponent<Probe>()->SetEnabled(true);
    EXPECT_EQ(f.Frame(), (Log{"a", "b"}));
    EXPECT_EQ(f.scene.GetUpdateCount(), 2u);
}

TEST(PhaseLists, PooledObjectsWaitOutsideThePendingStarts) {
    Fixture f;
    // A pool: made active, put away before the first frame, taken out later in any order.
    std::vector<engine::GameObject*> pool;
    for (const char* tag : {"p0", "p1", "p2"}) {
        pool.push_back(&f.Make(tag)->GetGameObject());
        pool.back()->SetActive(false);
    }
    for (int i = 0; i < 100; ++i) f.scene.CreateGameObject("idle")->AddComponent<Inert>();
    f.Frame();
    EXPECT_EQ(f.scene.GetPendingStartCount(), 0u) << "neither put-away nor started components wait";
    EXPECT_EQ(f.scene.GetUpdateCount(), 0u) << "components without an Update are not called";

    pool[2]->SetActive(true);
    pool[0]->SetActive(true);
    EXPECT_EQ(f.scene.GetPendingStartCount(), 2u);
    EXPECT_EQ(f.Frame(), (Log{"p0.Start", "p2.Start", "p0", "p2"})) << "Start in the order of first enabling";
    pool[1]->SetActive(true);
    pool[1]->SetActive(false);
    EXPECT_EQ(f.Frame(), (Log{"p0", "p2"})) << "out again before the frame: no Start";
    EXPECT_EQ(f.scene.GetPendingStartCount(), 0u);
}

// Putting away leaves the entry in the list until it is next walked or read; an object
// put away and then destroyed at once must still leave no entry to its freed components.
TEST(PhaseLists, APutAwayObjectDestroyedAtOnceLeavesNoEntryBehind) {
    Fixture f;
    f.Make("a");
    engine::GameObject* b = &f.Make("b")->GetGameObject();
    f.Make("c");
    f.Frame();
    b->SetActive(false);
    f.scene.DestroyImmediate(b);
    for (int i = 0; i < 50; ++i) f.scene.CreateGameObject("filler")->AddComponent<Inert>();
    EXPECT_EQ(f.Frame(), (Log{"a", "c"}));
    EXPECT_EQ(f.scene.GetUpdateCount(), 2u);
}

TEST(PhaseLists, ChangesDuringUpdateTakeEffectAsTheWalkReachesThem) {
    Fixture f;
    Probe* a = f.Make("a");
    Probe* b = f.Make("b");
    Probe* c = f.Make("c");
    Probe* d = f.Make("d");
    f.Frame();
    d->SetEnabled(false);

    // b turns off a (already called) and c (not yet), and turns d back on (ahead of it).
    b->onUpdate = [&] {
        a->SetEnabled(false);
        c->SetEnabled(false);
        d->SetEnabled(true);
        b->onUpdate = nullptr;
    };
    EXPECT_EQ(f.Frame(), (Log{"a", "b", "d"}));

    // d turns a back on, behind it: a is called from the next frame.
    d->onUpdate = [&] {
        a->SetEnabled(true);
        c->SetEnabled(true);
        d->onUpdate = nullptr;
    };
    EXPECT_EQ(f.Frame(), (Log{"b", "d"}));
    EXPECT_EQ(f.Frame(), (Log{"a", "b", "c", "d"}));
}

TEST(PhaseLists, DestructionDuringUpdateWaitsForTheFrameToEnd) {
    Fixture f;
    Probe* a = f.Make("a");
    f.Make("b");
    f.Make("c");
    f.Frame();
    a->onUpdate = [&] {
        f.scene.Destroy(f.scene.Find("b"));
        f.scene.DestroyImmediate(f.scene.Find("c"));
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(f.Frame(), (Log{"a", "b", "c"})) << "destroyed at the end of the frame";
    EXPECT_EQ(f.Frame(), (Log{"a"}));
    EXPECT_EQ(f.scene.GetUpdateCount(), 1u);
}

TEST(PhaseLists, ActivationInsideStart) {
    Fixture f;
    engine::GameObject* later = f.scene.CreateGameObject("later");
    Probe* first = f.Make("first");
    later->AddComponent<Probe>(f.log, "later");
    later->SetActive(false);
    Probe* quits = f.Make("quits");
    first->onStart = [&] { later->SetActive(true); };
    quits->onStart = [&] { quits->GetGameObject().SetActive(false); };

    // first wakes `later` from its Start: started in the same pass. quits puts itself
    // away in its Start: not updated.
    EXPECT_EQ(f.Frame(), (Log{"first.Start", "later.Start", "quits.Start", "first", "later"}));
    EXPECT_EQ(f.Frame(), (Log{"first", "later"}));
    quits->GetGameObject().SetActive(true);
    EXPECT_EQ(f.Frame(), (Log{"first", "later", "quits"})) << "started once, updated once active";
}

// The scene remembers each object's activity between walks; inside a walk or a template
// build the answer must still be the real one, before the walk reaches the object.
TEST(PhaseLists, ActivityIsRightEvenBeforeTheWalkReachesAnObject) {
    class Watcher : public engine::Component {
    public:
        engine::GameObject* child = nullptr;
        std::vector<bool> seen;

    protected:
        void OnEnable() override { seen.push_back(child->ActiveInHierarchy()); }
        void OnDisable() override { seen.push_back(child->ActiveInHierarchy()); }
    };
    engine::Scene scene;
    engine::GameObject* parent = scene.CreateGameObject("parent");
    parent->SetActive(false);
    engine::GameObject* child = scene.CreateGameObject("child", &parent->GetTransform());
    Watcher* watcher = parent->AddComponent<Watcher>();
    watcher->child = child;
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);   // OnEnable sees the child already active
    parent->SetActive(false);  // OnDisable sees it already inactive
    EXPECT_EQ(watcher->seen, (std::vector<bool>{true, false}));

    engine::GameObject* loose = scene.CreateGameObject("loose");
    loose->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FALSE(loose->ActiveInHierarchy()) << "moved under an inactive parent";
    loose->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(loose->ActiveInHierarchy());

    bool activeWhileBuilt = true;
    engine::Prefab prefab{"built", [&](engine::GameObject& root) {
                              engine::GameObject* inner =
                                  scene.CreateGameObject("inner", &root.GetTransform());
                              root.SetActive(false);
                              activeWhileBuilt = inner->ActiveInHierarchy();
                          }};
    engine::GameObject* built = scene.Instantiate(prefab);
    EXPECT_FALSE(activeWhileBuilt);
    EXPECT_FALSE(scene.FindIncludingInactive("inner")->ActiveInHierarchy());
    built->SetActive(true);
    EXPECT_TRUE(scene.FindIncludingInactive("inner")->ActiveInHierarchy());
}

}  // namespace
