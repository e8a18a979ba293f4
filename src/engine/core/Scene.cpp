#include "engine/core/Scene.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Counts nested walks: destruction waits until the walks over the lists end, and inside
// activation walks each object's activity is worked out afresh.
struct WalkGuard {
    // Refers to the scene's own counter so that nested walks add up: a routine started inside
    // RunUpdate takes it from 1 to 2 and back to 1, which still holds off removal.
    int& depth;
    explicit WalkGuard(int& d) : depth(d) { ++depth; }
    ~WalkGuard() { --depth; }
};

constexpr uint8_t kPendingStartList = 1;
constexpr uint8_t kFixedUpdateList = 2;
constexpr uint8_t kUpdateList = 4;
constexpr uint8_t kLateUpdateList = 8;
constexpr uint8_t kListedEnabledList = 16;

}  // namespace

// What each list holds, read again whenever a walk reaches an entry.
struct Scene::Qualifiers {
    static bool Live(const Component& c) { return c.m_EnableApplied && !c.m_Destroyed; }
    static bool PendingStart(const Component& c) { return !c.m_Started && Live(c); }
    static bool Phase(const Component& c, uint8_t phase) {
        return c.m_Started && Live(c) && (c.m_IdlePhases & phase) == 0;
    }
    static bool FixedUpdate(const Component& c) { return Phase(c, Component::kFixedUpdatePhase); }
    static bool Update(const Component& c) { return Phase(c, Component::kUpdatePhase); }
    static bool LateUpdate(const Component& c) { return Phase(c, Component::kLateUpdatePhase); }
    static bool Listed(const Component& c) { return c.m_Listed && Live(c); }
};

Scene::Scene()
    : m_PendingStart(kPendingStartList, &Component::m_StartOrder, &Qualifiers::PendingStart),
      m_FixedUpdateList(kFixedUpdateList, &Component::m_WakeOrder, &Qualifiers::FixedUpdate),
      m_UpdateList(kUpdateList, &Component::m_WakeOrder, &Qualifiers::Update),
      m_LateUpdateList(kLateUpdateList, &Component::m_WakeOrder, &Qualifiers::LateUpdate),
      m_ListedEnabled(kListedEnabledList, &Component::m_WakeOrder, &Qualifiers::Listed) {}

Scene::~Scene() {
    m_TearingDown = true;
    m_Routines.clear();
    // Roots last-created first; each root's subtree children before parents.
    for (size_t i = m_Objects.size(); i-- > 0;) {
        GameObject& o = *m_Objects[i];
        if (!o.m_Destroyed && o.GetTransform().GetParent() == nullptr) DestroyWalk(o);
    }
    m_Live.clear();
    m_ObjectSet.clear();
    m_Objects.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    m_Objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = m_Objects.back().get();
    o->m_CreationOrder = m_NextCreationOrder++;
    m_ObjectSet.insert(o);
    if (parent != nullptr) {
        ++m_BuildDepth;
        o->GetTransform().SetParent(parent, false);
        --m_BuildDepth;
    }
    o->m_WasActiveInHierarchy = o->ComputeActiveInHierarchy();
    return o;
}

// Returns null, after logging, when the template has no builder. The builder runs before the root
// is attached to parent, and the local position, rotation and scale it sets are kept.
GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.IsValid()) {
        Log(LogLevel::Error, "Instantiate: template '" + prefab.name + "' has no builder");
        return nullptr;
    }
    ++m_BuildDepth;
    GameObject* root = CreateGameObject(prefab.name);
    prefab.build(*root);
    if (parent != nullptr) root->GetTransform().SetParent(parent, false);
    --m_BuildDepth;
    // Mark the whole new hierarchy inactive-so-far, then wake it top-down.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // CreateGameObject may have recorded true here; without the reset ActivationWalk would
        // find no change and wake nothing.
        o->m_WasActiveInHierarchy = false;
        for (Transform* c : o->GetTransform().GetChildren()) stack.push_back(&c->GetGameObject());
    }
    ApplyActivation(*root);
    return root;
}

// Flags the whole subtree while only its top enters the queue, so a later Destroy on a child is
// ignored.
void Scene::MarkDestroyQueued(GameObject& o) {
    o.m_DestroyQueued = true;
    for (Transform* c : o.GetTransform().GetChildren()) MarkDestroyQueued(c->GetGameObject());
}

void Scene::Destroy(GameObject* object) {
    if (object == nullptr || object->m_Destroyed || object->m_DestroyQueued) return;
    MarkDestroyQueued(*object);
    m_DestroyQueue.push_back(object);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->m_Destroyed) return;
    // Destroying now would erase entries from lists that a walk further up the call stack is still
    // indexing.
    if (m_WalkDepth > 0) {
        Destroy(object);
        return;
    }
    DestroyNow(*object);
}

void Scene::FlushDestroyed() {
    // Destroying may queue more (an OnDestroy destroying another object): loop.
    while (!m_DestroyQueue.empty()) {
        std::vector<GameObject*> queue;
        // Swapped out so that a Destroy called from OnDestroy appends to the emptied member, not
        // to the vector being looped over.
        queue.swap(m_DestroyQueue);
        for (GameObject* o : queue)
            if (!o->m_Destroyed) DestroyNow(*o);
    }
}

void Scene::DestroyNow(GameObject& root) {
    if (root.ActiveInHierarchy()) {
        root.m_ActiveSelf = false;
        ApplyActivation(root);  // OnDisable top-down
    }
    DestroyWalk(root);  // OnDestroy bottom-up
    if (m_TearingDown) return;
    if (Transform* p = root.GetTransform().GetParent()) p->DetachChild(&root.GetTransform());
    root.GetTransform().m_Parent = nullptr;
    root.GetTransform().Changed();
    m_Live.erase(std::remove_if(m_Live.begin(), m_Live.end(), [](Component* c) { return c->m_Destroyed; }),
                 m_Live.end());
    for (auto& r : m_Routines)
        if (r.owner->m_Destroyed) r.stopped = true;
    CompactRoutines();
    // The lists drop what was put away before its components are freed.
    for (const ComponentList* list :
         {&m_PendingStart, &m_FixedUpdateList, &m_UpdateList, &m_LateUpdateList, &m_ListedEnabled})
        list->Settle();
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [this](const std::unique_ptr<GameObject>& o) {
                                       if (!o->m_Destroyed) return false;
                                       m_ObjectSet.erase(o.get());
                                       return true;
                                   }),
                    m_Objects.end());
}

bool Scene::Contains(const GameObject* object) const {
    return object != nullptr && m_ObjectSet.count(object) != 0 && !object->m_Destroyed;
}

void Scene::DestroyWalk(GameObject& o) {
    // Copy: an OnDestroy may re-parent siblings.
    std::vector<Transform*> children = o.GetTransform().GetChildren();
    for (Transform* c : children) DestroyWalk(c->GetGameObject());
    for (auto& c : o.m_Components) {
        if (c->m_Destroyed) continue;
        // DestroyNow has normally disabled these already; when the scene is torn down, OnDisable
        // comes from here.
        if (c->m_EnableApplied) DisableComponent(*c);
        // A component that never woke gets no OnDestroy.
        if (c->m_Awoken) c->OnDestroy();
        c->m_Destroyed = true;
    }
    o.m_Destroyed = true;
}

// Searches in creation order, so the oldest of several active objects with the same name wins.
GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : m_Objects)
        if (!o->m_Destroyed && o->GetName() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (auto& o : m_Objects)
        if (!o->m_Destroyed && o->GetName() == name) return o.get();
    return nullptr;
}

void Scene::WakeComponent(Component& c) {
    if (!c.m_Awoken) {
        c.m_Awoken = true;
        c.m_WakeOrder = m_NextWakeOrder++;
        m_Live.push_back(&c);
        // Every list holds awoken components only: room for all of them now means
        // activating pooled objects during a run never grows a list.
        m_PendingStart.Reserve(m_Live.size());
        m_FixedUpdateList.Reserve(m_Live.size());
        m_UpdateList.Reserve(m_Live.size());
        m_LateUpdateList.Reserve(m_Live.size());
        m_ListedEnabled.Reserve(m_Live.size());
        c.Awake();
    }
    if (c.m_Enabled && !c.m_Destroyed && c.GetGameObject().ActiveInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c.m_EnableApplied || c.m_Destroyed) return;
    c.m_EnableApplied = true;
    if (c.m_Started) {
        AddToPhases(c);
    } else {
        // Start order is fixed by the first enabling, however often it is disabled and
        // enabled again before its Start.
        if (!c.m_StartQueued) {
            c.m_StartQueued = true;
            c.m_StartOrder = m_NextStartOrder++;
        }
        m_PendingStart.Add(c);
    }
    if (c.m_Listed) m_ListedEnabled.Add(c);
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.m_EnableApplied) return;
    c.m_EnableApplied = false;
    m_PendingStart.Remove(c);
    m_ListedEnabled.Remove(c);
    RemoveFromPhases(c);
    StopRoutinesOf(c);
    c.OnDisable();
}

void Scene::AddToPhases(Component& c) {
    if (Qualifiers::FixedUpdate(c)) m_FixedUpdateList.Add(c);
    if (Qualifiers::Update(c)) m_UpdateList.Add(c);
    if (Qualifiers::LateUpdate(c)) m_LateUpdateList.Add(c);
}

void Scene::RemoveFromPhases(Component& c) {
    m_FixedUpdateList.Remove(c);
    m_UpdateList.Remove(c);
    m_LateUpdateList.Remove(c);
}

void Scene::ApplyActivation(GameObject& root) {
    WalkGuard activating(m_ActivationDepth);
    Transform* parent = root.GetTransform().GetParent();
    bool parentActive = parent == nullptr || parent->GetGameObject().ActiveInHierarchy();
    ActivationWalk(root, parentActive);
}

void Scene::ActivationWalk(GameObject& o, bool parentActive) {
    if (o.m_Destroyed) return;
    // With an inactive parent and m_ActiveSelf true this is false, and that false is passed on to
    // the children.
    bool now = parentActive && o.m_ActiveSelf;
    bool was = o.m_WasActiveInHierarchy;
    // Stored before the callbacks, so a nested walk compares against the new state and does not
    // repeat the calls.
    o.m_WasActiveInHierarchy = now;
    if (now && !was) {
        // Index walk: an Awake may add components to its own object.
        for (size_t i = 0; i < o.m_Components.size(); ++i) {
            Component& c = *o.m_Components[i];
            if (!c.m_Destroyed) WakeComponent(c);
        }
    } else if (!now && was) {
        for (size_t i = 0; i < o.m_Components.size(); ++i) {
            Component& c = *o.m_Components[i];
            if (!c.m_Destroyed) DisableComponent(c);
        }
    }
    // Copy: a life-cycle call may re-parent children. Small families are copied to the
    // stack, so activating a pooled object during play touches no heap.
    const std::vector<Transform*>& live = o.GetTransform().GetChildren();
    constexpr size_t kInline = 16;
    // Sixteen children still fit the array; a seventeenth sends the copy to the heap.
    if (live.size() <= kInline) {
        std::array<Transform*, kInline> children{};
        const size_t count = live.size();
        std::copy(live.begin(), live.end(), children.begin());
        for (size_t i = 0; i < count; ++i) ActivationWalk(children[i]->GetGameObject(), now);
        return;
    }
    std::vector<Transform*> children = live;
    for (Transform* c : children) ActivationWalk(c->GetGameObject(), now);
}

void Scene::RunPendingStarts() {
    WalkGuard guard(m_WalkDepth);
    // Components enabled inside a Start are started in the same pass.
    m_PendingStart.Walk([this](Component& c) {
        c.m_Started = true;
        c.Start();
        if (c.m_EnableApplied && !c.m_Destroyed) AddToPhases(c);
    });
}

// A phase calls only what is started, enabled and active; components woken during the
// walk are not started yet, so they wait at least a frame.
void Scene::RunFixedUpdate() {
    WalkGuard guard(m_WalkDepth);
    m_Time.m_InFixedStep = true;
    m_FixedUpdateList.Walk([](Component& c) { c.FixedUpdate(); });
    m_Time.m_InFixedStep = false;
}

void Scene::RunUpdate() {
    WalkGuard guard(m_WalkDepth);
    m_UpdateList.Walk([](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    WalkGuard guard(m_WalkDepth);
    m_LateUpdateList.Walk([](Component& c) { c.LateUpdate(); });
}

template <class Fn>
void Scene::ForEachEnabled(Fn&& fn) {
    // Application notifications reach every awoken, enabled component on an active
    // object, whether or not it has started.
    WalkGuard guard(m_WalkDepth);
    const size_t count = m_Live.size();
    for (size_t i = 0; i < count && i < m_Live.size(); ++i) {
        Component* c = m_Live[i];
        if (c->m_EnableApplied && !c->m_Destroyed) fn(*c);
    }
}

void Scene::NotifyApplicationFocus(bool hasFocus) {
    // Stored first, so the handlers run with the new focus state already in place.
    m_Application.m_Focused = hasFocus;
    ForEachEnabled([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Scene::NotifyApplicationPause(bool pauseStatus) {
    ForEachEnabled([pauseStatus](Component& c) { c.OnApplicationPause(pauseStatus); });
}

void Scene::NotifyApplicationQuit() {
    ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.IsActiveAndEnabled()) {
        Log(LogLevel::Warning, "StartCoroutine on an inactive object '" + owner.GetGameObject().GetName() +
                                   "': the routine is not started");
        return {};
    }
    RoutineId id{m_NextRoutineId++};
    m_Routines.push_back(RunningRoutine{id, &owner, std::move(routine)});
    {
        // Run at once up to the first wait, guarded so nothing is compacted meanwhile.
        WalkGuard guard(m_WalkDepth);
        bool done = m_Routines.back().routine.Step(0.0f);
        // Stopped by id, not through back(), because the first step may have started further
        // routines and appended them.
        if (done) StopRoutine(id);
    }
    CompactRoutines();
    // The id is returned even if the routine has already finished; stopping it later does nothing.
    return id;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& r : m_Routines)
        if (r.id == id) {
            // Flagged, not erased, since the routine may be the one running now and erasing would
            // destroy its frame.
            r.stopped = true;
            m_RoutinesDirty = true;
        }
}

void Scene::StopRoutinesOf(const Component& owner) {
    for (auto& r : m_Routines)
        if (r.owner == &owner) {
            r.stopped = true;
            m_RoutinesDirty = true;
        }
}

void Scene::CompactRoutines() {
    // Inside a walk the dirty flag stays set, so the erase happens on a later call.
    if (!m_RoutinesDirty || m_WalkDepth > 0) return;
    m_RoutinesDirty = false;
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                    [](const RunningRoutine& r) { return r.stopped; }),
                     m_Routines.end());
}

void Scene::RunRoutines(float dt) {
    {
        WalkGuard guard(m_WalkDepth);
        // Routines started during this loop have already run to their first wait, so they are
        // first stepped next frame.
        const size_t count = m_Routines.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_Routines[i].stopped) continue;
            // Step reads the coroutine handle before resuming, so the list may grow
            // during the step without harm; the element is found again by index.
            Routine& r = m_Routines[i].routine;
            if (r.Step(dt)) {
                // Looked up by index again, as r may dangle once the list has grown.
                m_Routines[i].stopped = true;
                m_RoutinesDirty = true;
            }
        }
    }
    CompactRoutines();
}

// Leaves out routines that are flagged as stopped but not yet erased.
size_t Scene::GetRunningRoutineCount() const {
    size_t n = 0;
    for (auto& r : m_Routines)
        if (!r.stopped) ++n;
    return n;
}

}  // namespace engine

