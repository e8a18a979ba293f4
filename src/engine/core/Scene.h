// The loaded scene: owns every GameObject, dispatches the life-cycle calls in their
// fixed order, runs the timed routines, and holds the engine services (time, screen,
// application, and whatever modules the host registers) for the game to reach.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();  // destroys every object, children before parents

    // A new, active, empty object; a child of parent when given.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // A new object built by the template and named after it, then woken top-down.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject* object);
    // Destroys at once; not allowed while the scene walks its objects (then deferred).
    void DestroyImmediate(GameObject* object);

    // The first active object with this name.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;

    // The first component of type T on an active object.
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : m_Objects)
            if (!o->m_Destroyed && o->ActiveInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<GameObject>>& GetObjects() const { return m_Objects; }
    // Whether the object is one of this scene's and not destroyed; safe with a stale pointer.
    bool Contains(const GameObject* object) const;
    // The components that asked to be listed, enabled on active objects, in waking order.
    const std::vector<Component*>& GetListedEnabled() const { return m_ListedEnabled.GetItems(); }

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    Screen& GetScreen() { return m_Screen; }
    Application& GetApplication() { return m_Application; }

    // Engine modules the host provides (input, tweens, audio, assets, the bridge...).
    template <class T>
    void SetService(T* service) {
        m_Services[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* GetService() const {
        auto it = m_Services.find(std::type_index(typeid(T)));
        return it == m_Services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Frame phases, called by MainLoop in its order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines(float dt);
    void RunLateUpdate();
    void FlushDestroyed();

    // Application notifications, delivered to every active, enabled component.
    void NotifyApplicationFocus(bool hasFocus);
    void NotifyApplicationPause(bool pauseStatus);
    void NotifyApplicationQuit();

    size_t GetRunningRoutineCount() const;
    // Components waiting for Start, and those each per-frame phase calls.
    size_t GetPendingStartCount() const { return m_PendingStart.Size(); }
    size_t GetUpdateCount() const { return m_UpdateList.Size(); }

private:
    friend class GameObject;
    friend class Component;

    struct Qualifiers;

    struct RunningRoutine {
        RoutineId id;
        Component* owner;
        Routine routine;
        bool stopped = false;
    };

    void WakeComponent(Component& c);            // Awake (once), then OnEnable when enabled
    void ApplyActivation(GameObject& root);       // after an active flag or parent changed
    // Whether every object's remembered activity is current: no activation walk, template
    // build or teardown under way.
    bool IsActivationSettled() const { return m_ActivationDepth == 0 && m_BuildDepth == 0 && !m_TearingDown; }
    void ActivationWalk(GameObject& o, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToPhases(Component& c);
    void RemoveFromPhases(Component& c);
    void DestroyNow(GameObject& root);
    void DestroyWalk(GameObject& o);
    void MarkDestroyQueued(GameObject& o);

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    void CompactRoutines();

    template <class Fn>
    void ForEachEnabled(Fn&& fn);

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Component*> m_Live;  // awoken components, in order of waking
    // Enabled on an active object but not yet started, in order of first enabling.
    ComponentList m_PendingStart;
    // Started, enabled on an active object, and doing something in the phase; in order of waking.
    ComponentList m_FixedUpdateList;
    ComponentList m_UpdateList;
    ComponentList m_LateUpdateList;
    ComponentList m_ListedEnabled;
    std::unordered_set<const GameObject*> m_ObjectSet;  // m_Objects, for Contains
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<RunningRoutine> m_Routines;
    std::unordered_map<std::type_index, void*> m_Services;
    Time m_Time;
    Screen m_Screen;
    Application m_Application;
    unsigned m_NextRoutineId = 1;
    uint64_t m_NextCreationOrder = 1;
    uint32_t m_NextWakeOrder = 1;
    uint32_t m_NextStartOrder = 1;
    int m_WalkDepth = 0;
    int m_BuildDepth = 0;
    int m_ActivationDepth = 0;
    bool m_LiveDirty = false;
    bool m_RoutinesDirty = false;
    bool m_TearingDown = false;
};

}  // namespace engine
