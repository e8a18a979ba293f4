/*
 * Builds and searches the graph an Animator plays. Names of states and parameters are hashed with
 * Animator::StringToHash as they are added, and later lookups scan the lists for that hash; clips
 * alone are matched by their text. A state is identified by its index in m_States, which
 * m_DefaultState and each transition's destinationState hold, and states are only appended, so an
 * index stays right. Two states must both exist before a transition can join them.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace engine {

AnimatorController::Transition& AnimatorController::Transition::When(std::string_view parameter,
                                                                     AnimatorConditionMode mode,
                                                                     float threshold) {
    // The parameter is kept as a hash and not looked up here, so it may be added to the controller
    // before or after the condition.
    conditions.push_back({mode, Animator::StringToHash(parameter), threshold});
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::WithExitTime(float normalizedExitTime) {
    hasExitTime = true;
    exitTime = normalizedExitTime;
    return *this;
}

int AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    const int hash = Animator::StringToHash(stateName);
    // FindState matches full-path hashes too, so once "Run" exists, adding "Base Layer.Run" is
    // also refused.
    if (FindState(hash) >= 0) {
        Log(LogLevel::Warning, "AnimatorController '" + name + "': state '" + stateName + "' already exists");
        return -1;
    }
    State& s = m_States.emplace_back();
    s.nameHash = hash;
    s.fullPathHash = Animator::StringToHash("Base Layer." + stateName);
    // Moved only now because the warning and both hashes above still read stateName.
    s.name = std::move(stateName);
    s.motion = std::move(clip);
    s.speed = speed;
    // The default is negative only until the first state arrives, so index 0 is the state just
    // added.
    if (m_DefaultState < 0) m_DefaultState = 0;
    return static_cast<int>(m_States.size()) - 1;
}

bool AnimatorController::SetDefaultState(std::string_view stateName) {
    const int index = FindState(Animator::StringToHash(stateName));
    if (index < 0) return false;
    m_DefaultState = index;
    return true;
}

int AnimatorController::AddParameter(std::string parameterName, AnimatorControllerParameterType type,
                                     float defaultValue) {
    const int hash = Animator::StringToHash(parameterName);
    // Unlike AddState, a duplicate gives back the existing index; the first type and default value
    // stay.
    if (const int existing = FindParameter(hash); existing >= 0) {
        Log(LogLevel::Warning,
            "AnimatorController '" + name + "': parameter '" + parameterName + "' already exists");
        return existing;
    }
    m_Parameters.push_back({std::move(parameterName), hash, type, defaultValue});
    return static_cast<int>(m_Parameters.size()) - 1;
}

AnimatorController::Transition* AnimatorController::AddTransition(std::string_view from,
                                                                  std::string_view to) {
    const int a = FindState(Animator::StringToHash(from));
    const int b = FindState(Animator::StringToHash(to));
    if (a < 0 || b < 0) {
        Log(LogLevel::Warning, "AnimatorController '" + name + "': no transition from '" + std::string(from) +
                                   "' to '" + std::string(to) + "', a state is missing");
        return nullptr;
    }
    Transition& t = m_States[static_cast<size_t>(a)].transitions.emplace_back();
    // Stored as an index, not a pointer, so it survives m_States reallocating as it grows.
    t.destinationState = b;
    return &t;
}

void AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    // Dropping null here lets FindClip dereference each extra clip without a check.
    if (clip) m_ExtraClips.push_back(std::move(clip));
}

int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].nameHash == nameHash || m_States[i].fullPathHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    // States' clips come first, so one of them hides an extra clip of the same name. The pointer
    // returned is not owning; the controller's shared_ptr keeps the clip alive.
    for (const State& s : m_States)
        if (s.motion && s.motion->name == clipName) return s.motion.get();
    for (const auto& c : m_ExtraClips)
        if (c->name == clipName) return c.get();
    return nullptr;
}

}  // namespace engine
