// The scene's life-cycle order, stepped by hand with a probe that records its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"

namespace {

using Log = std::vector<std::string>;

// Holds the log by reference, so the log must outlive the scene: the tests declare it before the
// host, which is therefore destroyed first, and OnDisable and OnDestroy calls made during teardown
// still have a vector to write to.
class Probe : public engine::Component {
public:
    Probe(Log& log, std::string tag) : m_Log(log), m_Tag(std::move(tag)) {}
    // Hooks run after their event has been logged, so entries that a hook causes come after the
    // probe's own entry.
    std::function<void(Probe&)> onAwake, onUpdate, onStart;

protected:
    void Awake() override {
        Rec("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override {
        Rec("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override {
        Rec("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Rec(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Rec("Quit"); }

private:
    // Builds entries such as "p.Awake". The dot ends the tag, so filtering by "late." selects one
    // probe's entries and no other tag that merely begins alike.
    void Rec(const char* what) { m_Log.push_back(m_Tag + "." + what); }
    Log& m_Log;
    std::string m_Tag;
};

// Keeps the entries that begin with the prefix, in their logged order. The search may match at
// position 0 only, so "p.Update" does not pick up "p.LateUpdate".
Log Filter(const Log& log, const std::string& prefix) {
    Log out;
    for (auto& l : log)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(Lifecycle, FirstFramesRunInFixedOrder) {
    Log log;
    // 50 fps: exactly one physics step of 0.02 s per frame.
    engine::HeadlessHost host({.framesPerSecond = 50});
    auto* go = host.GetScene().CreateGameObject("probe");
    go->AddComponent<Probe>(log, "p");
    // Awake and OnEnable are due inside AddComponent itself, before a single frame has run.
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable"}));

    host.RunFrames(2);
    // Start appears once, ahead of the first physics step; the second frame goes straight to
    // FixedUpdate.
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate",
                        "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsFollowTheAccumulator) {
    Log log;
    engine::HeadlessHost host({.framesPerSecond = 60});
    host.GetScene().CreateGameObject("probe")->AddComponent<Probe>(log, "p");
    host.RunFrames(60);  // one second of frames: fifty steps of 0.02 s
    // A frame of 1/60 s is shorter than a step of 0.02 s, so a frame runs one step at most, and
    // ten of the sixty frames run none while the time left over builds up.
    EXPECT_EQ(Filter(log, "p.FixedUpdate").size(), 50u);
    EXPECT_EQ(Filter(log, "p.Update").size(), 60u);
    EXPECT_NEAR(host.GetScene().GetTime().GetTimeSinceStart(), 1.0, 1e-4);
}

TEST(Lifecycle, InstantiatedHierarchyWakesTopDownAfterBuildAndDiesBottomUp) {
    Log log;
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    // The builder runs inside Instantiate. Its AddComponent calls must not wake the probes at once
    // as they would elsewhere: "built" has to come first in the log, so waking is held back until
    // the whole hierarchy exists, the child made through the scene included.
    engine::Prefab prefab{"root", [&](engine::GameObject& root) {
                              root.AddComponent<Probe>(log, "root");
                              auto* child = scene.CreateGameObject("child", &root.GetTransform());
                              child->AddComponent<Probe>(log, "child");
                              log.push_back("built");
                          }};
    engine::GameObject* root = scene.Instantiate(prefab);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(log, (Log{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    // Drops the waking entries, so that an empty log after Destroy proves nothing was called yet.
    log.clear();
    scene.Destroy(root);
    EXPECT_EQ(log, Log{}) << "destruction waits for the end of the frame";
    host.RunFrame();
    // Started this frame, then destroyed at its end: disable top-down, destroy bottom-up.
    Log tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (Log{"root.OnDisable", "child.OnDisable", "child.OnDestroy", "root.OnDestroy"}));
    // Looks among inactive objects too, so a child that was only switched off and not destroyed
    // would still be found and fail the test.
    EXPECT_EQ(scene.FindIncludingInactive("child"), nullptr);
}

TEST(Lifecycle, ActivationTogglesEnableAndDisableAndDefersAwake) {
    Log log;
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    auto* parent = scene.CreateGameObject("parent");
    // Only the parent is switched off. The child is created later and never switched itself, so
    // its silence comes from the parent's state alone.
    parent->SetActive(false);
    auto* child = scene.CreateGameObject("child", &parent->GetTransform());
    child->AddComponent<Probe>(log, "c");
    EXPECT_TRUE(log.empty()) << "no Awake on an inactive hierarchy";
    host.RunFrame();
    EXPECT_TRUE(log.empty()) << "no Start or Update while inactive";

    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    // Toggling takes effect at once, with no frame between. Awake is not repeated: the second
    // activation adds only OnEnable.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
    host.RunFrame();
    // Two activations before the first frame must still lead to a single Start.
    EXPECT_EQ(Filter(log, "c.Start").size(), 1u);
    EXPECT_EQ(scene.Find("child"), child);
    parent->SetActive(false);
    EXPECT_EQ(scene.Find("child"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(scene.FindIncludingInactive("child"), child);
}

TEST(Lifecycle, ComponentsCreatedDuringUpdateStartNextFrame) {
    Log log;
    engine::HeadlessHost host({.framesPerSecond = 50});
    engine::Scene& scene = host.GetScene();
    auto* p = scene.CreateGameObject("spawner")->AddComponent<Probe>(log, "s");
    bool spawned = false;
    // The hook captures locals by reference, which holds because the frames that call it run while
    // those locals are alive. The flag limits it to one spawn; otherwise the second frame would
    // add another "late" probe and its entries would mix with the first one's.
    p->onUpdate = [&](Probe&) {
        if (spawned) return;
        spawned = true;
        scene.CreateGameObject("late")->AddComponent<Probe>(log, "late");
    };
    host.RunFrame();
    // The new probe wakes in the middle of the spawner's Update, yet gets no Start and not even
    // the LateUpdate of that same frame. It joins at the next frame with the full sequence,
    // beginning with Start.
    EXPECT_EQ(Filter(log, "late."), (Log{"late.Awake", "late.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(Filter(log, "late."),
              (Log{"late.Awake", "late.OnEnable", "late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, ApplicationNotificationsReachActiveComponents) {
    Log log;
    engine::HeadlessHost host;
    host.GetScene().CreateGameObject("a")->AddComponent<Probe>(log, "a");
    auto* off = host.GetScene().CreateGameObject("off");
    off->AddComponent<Probe>(log, "off");
    // Switching off logs an OnDisable, which the clear below removes. From there on, an "off."
    // entry could only come from a notification reaching an inactive object.
    off->SetActive(false);
    host.RunFrame();
    log.clear();
    host.SetFocus(false);
    host.SetPaused(true);
    host.SetPaused(false);
    host.Quit();
    // A repeated quit must not notify again: the expected log holds one "a.Quit".
    host.Quit();
    EXPECT_EQ(log, (Log{"a.Focus(false)", "a.Pause(true)", "a.Pause(false)", "a.Quit"}));
    EXPECT_TRUE(host.GetScene().GetApplication().IsQuitRequested());
    // RunFrames returns the number of frames it really ran, here none of the five asked for.
    EXPECT_EQ(host.RunFrames(5), 0) << "no frames after quit";
}

TEST(Lifecycle, SceneTeardownDestroysChildrenFirst) {
    Log log;
    {
        // The inner scope ends the host's life while the log lives on, so the teardown calls can
        // be examined afterwards.
        engine::HeadlessHost host;
        auto* a = host.GetScene().CreateGameObject("a");
        a->AddComponent<Probe>(log, "a");
        host.GetScene().CreateGameObject("b", &a->GetTransform())->AddComponent<Probe>(log, "b");
        // Leaves only what the teardown writes.
        log.clear();
    }
    EXPECT_EQ(Filter(log, "b.OnDestroy").size(), 1u);
    // Reading the last entry of an empty vector is undefined, so the test stops here if too little
    // was logged. With one "b.OnDestroy" present and "a.OnDestroy" last, the child must have gone
    // first.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

}  // namespace
