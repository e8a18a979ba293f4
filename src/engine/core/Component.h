// Base of every behaviour attached to a GameObject, with the engine's life-cycle calls.
//
// Order, dispatched only by Scene:
//   Awake        once, when the object is first active in the hierarchy (after the whole
//                instantiated hierarchy exists)
//   OnEnable     each time the component becomes active and enabled (right after Awake)
//   Start        once, before the component's first FixedUpdate or Update
//   FixedUpdate  every physics step, Update every frame, LateUpdate after routines
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, when its object is destroyed (children before parents)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ComponentType.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// Identifies a routine started by a component, so it can be stopped.
struct RoutineId {
    unsigned value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // The number of the type it was made as (AddComponent's type).
    ComponentTypeId GetTypeId() const { return m_TypeId; }
    // Whether it is a T (its made type or one derived from T), without a cast per call.
    template <class T>
    bool Is() const {
        return ComponentTypes::Is<T>(m_TypeId, this);
    }

    // Starts a routine: it runs at once up to its first wait, then once per frame.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // A named method called with one string (the device bridge's answers). Return true
    // when the method exists on this component.
    virtual bool OnMessage(std::string_view method, const std::string& argument) {
        (void)method;
        (void)argument;
        return false;
    }

protected:
    // Asks the scene to keep this component in its list of enabled listed components
    // while it is enabled on an active object (the UI's graphics use it for hit testing;
    // whatever a frame must find among the live objects may too).
    void ListWhileEnabled() { m_Listed = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions only note that a component has nothing to do in that
    // phase, so the scene stops calling it there.
    virtual void FixedUpdate() { m_IdlePhases |= kFixedUpdatePhase; }
    virtual void Update() { m_IdlePhases |= kUpdatePhase; }
    virtual void LateUpdate() { m_IdlePhases |= kLateUpdatePhase; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool pauseStatus) { (void)pauseStatus; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentList;

    static constexpr uint8_t kFixedUpdatePhase = 1;
    static constexpr uint8_t kUpdatePhase = 2;
    static constexpr uint8_t kLateUpdatePhase = 4;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_EnableApplied = false;  // OnEnable ran and OnDisable has not yet
    bool m_Destroyed = false;
    bool m_Listed = false;
    uint8_t m_IdlePhases = 0;   // phases whose engine version ran: nothing to do there
    uint8_t m_Lists = 0;        // the scene's ComponentLists this one sits in
    uint32_t m_WakeOrder = 0;   // order of waking: the order of every per-frame call
    uint32_t m_StartOrder = 0;  // order of first enabling: the order of Start
    ComponentTypeId m_TypeId = 0;
};

}  // namespace engine
