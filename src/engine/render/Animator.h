// A small animator: runs an AnimatorController's states on this object. Play a state by
// name or by its StringToHash value; the state's normalized time advances each frame by
// dt x speed x the state's speed / clip length; parameters (int, float, bool, trigger)
// drive the controller's transitions, checked after each advance (at most one per step);
// at the end of each pass of a clip onClipEnd is called; a clip with curves poses the
// transforms it names at the time reached, and a state entered in the step poses from
// its start time.
// No blending: a change of state (Play, CrossFade, a transition) takes effect at once.
// Disabling the component freezes it where it is; Rebind returns it to its defaults.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/AnimatorStateInfo.h"

namespace engine {

class Animator : public Component {
public:
    // Play's default: continue a state that is already playing, otherwise start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // A stable 32-bit hash of a state or parameter name (the same in every run).
    static int StringToHash(std::string_view name);

    float speed = 1.0f;
    // Called after a pass of the current state's clip ends (every loop for a looping clip,
    // once for one that does not loop), before transitions are checked.
    std::function<void(Animator&, const AnimatorStateInfo&)> onClipEnd;

    // Uses this controller (null for none) and rebinds to its defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return m_Controller.get(); }
    bool HasState(int stateNameHash) const;

    // Switches to the state at normalizedTime (see kKeepTime). A missing state is logged
    // and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, float normalizedTime = kKeepTime);
    // Switches at once (poses are not blended; the duration is accepted for callers that
    // name one), starting the state at normalizedTimeOffset, even if it is the current one.
    void CrossFade(std::string_view stateName, float transitionDuration, float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateNameHash, float transitionDuration, float normalizedTimeOffset = 0.0f);

    // Parameters by name or hash. A missing parameter or a wrong type is logged; getters
    // then return 0 / false.
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;

    // The current state; all zero without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // Length in seconds of the controller's clip of that name; 0 when there is none.
    float GetClipLength(std::string_view clipName) const;
    // The default state at time 0 and every parameter at its default.
    void Rebind();

    // Advances by dt seconds of scene time; the scene calls it through Update. Public for
    // stepping by hand.
    void Step(float dt);

protected:
    void Update() override;

private:
    struct Value {
        float number = 0.0f;  // float and int parameters
        bool flag = false;    // bool and trigger parameters
    };

    // The slot of a parameter of one of the given types, or null (logged).
    Value* FindValue(int hash, AnimatorControllerParameterType a, AnimatorControllerParameterType b,
                     const char* op);
    const Value* FindValue(int hash, AnimatorControllerParameterType a, AnimatorControllerParameterType b,
                           const char* op) const;
    void EnterState(int index, float normalizedTime);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void TryTransitions();
    void ApplyPose();

    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<Value> m_Values;  // parallel to the controller's parameters
    int m_State = -1;
    float m_NormalizedTime = 0.0f;
    unsigned m_EnterCount = 0;  // changes with every state entry
};

}  // namespace engine
