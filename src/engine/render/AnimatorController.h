// The state machine an Animator runs, shared by every animator that uses it: named
// states each playing a clip at a speed, the parameters with their defaults, and the
// transitions between states (taken on parameter conditions, at an exit time, or both).
// Built in code by the object templates; the first state added is the default.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
// If / IfNot: a bool is true / false, or a trigger is set; Greater, Less: a number against
// the threshold; Equals, NotEqual: an integer against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int nameHash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultValue = 0.0f;  // a number, or non-zero for a true bool
    };
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        int parameterHash = 0;
        float threshold = 0.0f;
    };
    struct Transition {
        int destinationState = -1;  // index into the states
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized time of the source state it waits for
        float offset = 0.0f;    // normalized time the destination starts at
        std::vector<Condition> conditions;

        Transition& When(std::string_view parameter, AnimatorConditionMode mode, float threshold = 0.0f);
        Transition& WithExitTime(float normalizedExitTime);
    };
    struct State {
        std::string name;
        int nameHash = 0;
        int fullPathHash = 0;                         // "Base Layer.<name>"
        std::shared_ptr<const AnimationClip> motion;  // may be null: a state of length 0
        float speed = 1.0f;
        std::vector<Transition> transitions;

        float GetLength() const { return motion ? motion->length : 0.0f; }
        bool IsLooping() const { return motion && motion->loop; }
    };

    std::string name;

    // Adds a state and returns its index. A second state of the same name is refused (-1).
    int AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    bool SetDefaultState(std::string_view stateName);
    int AddParameter(std::string parameterName, AnimatorControllerParameterType type,
                     float defaultValue = 0.0f);
    // A transition between two existing states, or null (logged) when either is missing.
    // The reference stays valid until the next state or transition is added.
    Transition* AddTransition(std::string_view from, std::string_view to);
    // A clip kept for its length and samples without a state of its own.
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    int FindState(int nameHash) const;  // by short or full-path hash; -1 when none
    int FindParameter(int nameHash) const;
    // The clip of that name among the states' clips and the extra clips, or null.
    const AnimationClip* FindClip(std::string_view clipName) const;

    const std::vector<State>& GetStates() const { return m_States; }
    const std::vector<Parameter>& GetParameters() const { return m_Parameters; }
    int GetDefaultState() const { return m_DefaultState; }

private:
    std::vector<State> m_States;
    std::vector<Parameter> m_Parameters;
    std::vector<std::shared_ptr<const AnimationClip>> m_ExtraClips;
    int m_DefaultState = -1;
};

}  // namespace engine
