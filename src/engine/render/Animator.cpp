/*
 * Runs a state machine described by a shared, read-only controller. The animator itself holds only
 * the current state, its normalized time and one value per parameter, stored in the controller's
 * parameter order. Each Step advances the time, poses the object, reports a clip's end and then
 * tries the state's transitions. Every change of state goes through EnterState, whose counter
 * tells Step whether something switched meanwhile. A new controller must come in through
 * SetController, because Rebind rebuilds the values that parameter lookups index.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

using ParamType = AnimatorControllerParameterType;

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so hashes may be stored as constants.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Large hashes come out negative, so a hash's sign says nothing about whether it is valid.
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    Rebind();
}

bool Animator::HasState(int stateNameHash) const {
    return m_Controller && m_Controller->FindState(stateNameHash) >= 0;
}

void Animator::Rebind() {
    m_Values.clear();
    // -1 means no state: Step then does nothing. It stays so when there is no controller or no
    // default state.
    m_State = -1;
    m_NormalizedTime = 0.0f;
    if (!m_Controller) return;
    // One default fills both forms, the number for Int and Float and the flag for Bool; a Bool
    // default of 1 becomes true.
    for (const auto& p : m_Controller->GetParameters())
        m_Values.push_back({p.defaultValue, p.defaultValue != 0.0f});
    // Triggers start unset whatever their default.
    for (size_t i = 0; i < m_Values.size(); ++i)
        if (m_Controller->GetParameters()[i].type == ParamType::Trigger) m_Values[i].flag = false;
    if (m_Controller->GetDefaultState() >= 0) EnterState(m_Controller->GetDefaultState(), 0.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int hash = StringToHash(stateName);
    // Checked here, while the name is still known, so the warning can show it; the overload below
    // can only print the hash.
    if (!HasState(hash)) {
        Log(LogLevel::Warning,
            "Animator on '" + GetGameObject().GetName() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    Play(hash, normalizedTime);
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    const int index = m_Controller ? m_Controller->FindState(stateNameHash) : -1;
    if (index < 0) {
        Log(LogLevel::Warning, "Animator on '" + GetGameObject().GetName() + "': no state with hash " +
                                   std::to_string(stateNameHash));
        return;
    }
    // With kKeepTime, asking for the state already playing leaves it undisturbed, so callers may
    // repeat the call every frame. Another state starts at 0. An explicit time restarts even the
    // current state.
    if (normalizedTime == kKeepTime) {
        if (index == m_State) return;
        normalizedTime = 0.0f;
    }
    EnterState(index, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float transitionDuration, float normalizedTimeOffset) {
    CrossFade(StringToHash(stateName), transitionDuration, normalizedTimeOffset);
}

// The switch is immediate whatever the duration. Since kKeepTime turns into 0 here, a crossfade to
// the current state restarts it, unlike Play.
void Animator::CrossFade(int stateNameHash, float transitionDuration, float normalizedTimeOffset) {
    (void)transitionDuration;
    Play(stateNameHash, normalizedTimeOffset == kKeepTime ? 0.0f : normalizedTimeOffset);
}

void Animator::EnterState(int index, float normalizedTime) {
    m_State = index;
    m_NormalizedTime = normalizedTime;
    // Counting entries also reveals a state that re-enters itself, which comparing m_State before
    // and after would miss.
    ++m_EnterCount;
}

Animator::Value* Animator::FindValue(int hash, ParamType a, ParamType b, const char* op) {
    // Casting const away is well defined because this overload is called on a non-const animator.
    return const_cast<Value*>(static_cast<const Animator*>(this)->FindValue(hash, a, b, op));
}

// Accepts a parameter whose type is either a or b; callers wanting a single type pass it twice.
// Each failure logs a warning naming the operation and returns null, on which setters change
// nothing and getters return 0 or false.
const Animator::Value* Animator::FindValue(int hash, ParamType a, ParamType b, const char* op) const {
    const int index = m_Controller ? m_Controller->FindParameter(hash) : -1;
    if (index < 0) {
        Log(LogLevel::Warning, std::string("Animator.") + op + " on '" + GetGameObject().GetName() +
                                   "': no parameter with hash " + std::to_string(hash));
        return nullptr;
    }
    const ParamType type = m_Controller->GetParameters()[static_cast<size_t>(index)].type;
    if (type != a && type != b) {
        Log(LogLevel::Warning,
            std::string("Animator.") + op + " on '" + GetGameObject().GetName() + "': parameter '" +
                m_Controller->GetParameters()[static_cast<size_t>(index)].name + "' has another type");
        return nullptr;
    }
    return &m_Values[static_cast<size_t>(index)];
}

void Animator::SetInteger(int hash, int value) {
    if (Value* v = FindValue(hash, ParamType::Int, ParamType::Int, "SetInteger"))
        v->number = static_cast<float>(value);
}

int Animator::GetInteger(int hash) const {
    const Value* v = FindValue(hash, ParamType::Int, ParamType::Int, "GetInteger");
    // Integers are stored as float, which holds whole numbers exactly up to 16,777,216 in size.
    return v != nullptr ? static_cast<int>(std::lround(v->number)) : 0;
}

void Animator::SetFloat(int hash, float value) {
    if (Value* v = FindValue(hash, ParamType::Float, ParamType::Float, "SetFloat")) v->number = value;
}

float Animator::GetFloat(int hash) const {
    const Value* v = FindValue(hash, ParamType::Float, ParamType::Float, "GetFloat");
    return v != nullptr ? v->number : 0.0f;
}

void Animator::SetBool(int hash, bool value) {
    if (Value* v = FindValue(hash, ParamType::Bool, ParamType::Bool, "SetBool")) v->flag = value;
}

bool Animator::GetBool(int hash) const {
    // Triggers can be read as well, showing whether one is still waiting to be used.
    const Value* v = FindValue(hash, ParamType::Bool, ParamType::Trigger, "GetBool");
    return v != nullptr && v->flag;
}

// The flag stays set until a transition that tests it is taken, ResetTrigger clears it or Rebind
// starts over, so a trigger set early is not lost.
void Animator::SetTrigger(int hash) {
    if (Value* v = FindValue(hash, ParamType::Trigger, ParamType::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(int hash) {
    if (Value* v = FindValue(hash, ParamType::Trigger, ParamType::Trigger, "ResetTrigger")) v->flag = false;
}

bool Animator::HasParameter(int hash) const {
    return m_Controller && m_Controller->FindParameter(hash) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    // Filled in before the early return, so the multiplier is right even when no state is playing.
    info.speedMultiplier = speed;
    if (!m_Controller || m_State < 0) return info;
    const auto& s = m_Controller->GetStates()[static_cast<size_t>(m_State)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = m_NormalizedTime;
    info.length = s.GetLength();
    info.speed = s.speed;
    info.loop = s.IsLooping();
    return info;
}

float Animator::GetClipLength(std::string_view clipName) const {
    const AnimationClip* clip = m_Controller ? m_Controller->FindClip(clipName) : nullptr;
    return clip != nullptr ? clip->length : 0.0f;
}

// All conditions must hold, and an empty list does, which leaves a transition with only an exit
// time to its time check.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const int index = m_Controller->FindParameter(c.parameterHash);
        // Failing on an unknown parameter is also what lets TryTransitions use the same lookup
        // without checking for -1.
        if (index < 0) return false;
        const Value& v = m_Values[static_cast<size_t>(index)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.flag;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.flag;
                break;
            case AnimatorConditionMode::Greater:
                ok = v.number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v.number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Both sides are rounded so that values kept as float compare as whole numbers.
                ok = std::lround(v.number) == std::lround(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = std::lround(v.number) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first transition in list order that passes is taken, and at most one per call, so the order
// of the list is its priority.
void Animator::TryTransitions() {
    const auto& state = m_Controller->GetStates()[static_cast<size_t>(m_State)];
    for (const auto& t : state.transitions) {
        // A transition with neither conditions nor an exit time would fire every frame.
        if (!t.hasExitTime && t.conditions.empty()) continue;
        // In a looping state the time keeps growing past 1, so an exit time of 0.75 is met from
        // then on, in later loops too.
        if (t.hasExitTime && m_NormalizedTime < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Only the triggers of the transition taken are used up; those tested by rejected ones
        // stay set.
        for (const auto& c : t.conditions) {
            const int index = m_Controller->FindParameter(c.parameterHash);
            if (m_Controller->GetParameters()[static_cast<size_t>(index)].type == ParamType::Trigger)
                m_Values[static_cast<size_t>(index)].flag = false;
        }
        EnterState(t.destinationState, t.offset);
        return;
    }
}

void Animator::ApplyPose() {
    const auto& s = m_Controller->GetStates()[static_cast<size_t>(m_State)];
    if (!s.motion || s.motion->curves.empty()) return;
    const float length = s.motion->length;
    float t = 0.0f;
    // A looping clip keeps the fraction: 2.25 in a 2 s clip samples 0.5 s, and -0.25 samples 1.5 s
    // because floor rounds down. Other clips hold their first or last frame.
    if (s.motion->loop)
        t = (m_NormalizedTime - std::floor(m_NormalizedTime)) * length;
    else
        t = std::fmin(std::fmax(m_NormalizedTime, 0.0f), 1.0f) * length;
    s.motion->SampleAnimation(GetTransform(), t);
}

void Animator::Step(float dt) {
    if (!m_Controller || m_State < 0) return;
    const auto& state = m_Controller->GetStates()[static_cast<size_t>(m_State)];
    const float length = state.GetLength();
    const float delta = dt * speed * state.speed;
    const float before = m_NormalizedTime;
    // Time counts in clip lengths: dt 0.1 s at speed 1 in a state of speed 2 is 0.2 s, or 0.1 of a
    // 2 s clip.
    if (length > 0.0f)
        m_NormalizedTime += delta / length;
    else if (delta > 0.0f)
        m_NormalizedTime = std::fmax(m_NormalizedTime, 1.0f);  // a clip of no length ends at once
    const bool loop = state.IsLooping();
    // Played backwards, a clip that doesn't loop stops at its start; a looping one runs on below
    // zero.
    if (!loop && m_NormalizedTime < 0.0f) m_NormalizedTime = 0.0f;

    // The pose of the time reached comes first, so a clip left by a transition still
    // shows its last frame (a state entered below then poses from its own start).
    ApplyPose();
    // A loop ends when the whole part rises, as from 0.9 to 1.1, and is reported once even if a
    // long step passes several ends. Other clips report only the step that reaches 1. Playing
    // backwards reports nothing.
    const bool ended = loop ? std::floor(m_NormalizedTime) > std::floor(before)
                            : (before < 1.0f && m_NormalizedTime >= 1.0f);
    // Taken before the callback, which may call Play or SetController; both show up as a changed
    // count when they enter a state.
    const unsigned entered = m_EnterCount;
    if (ended && onClipEnd) onClipEnd(*this, GetCurrentAnimatorStateInfo());
    // The callback may have removed the controller or left no state. It may also have released the
    // old controller, so the references taken above must not be used from here on.
    if (!m_Controller || m_State < 0) return;
    // A state chosen inside the callback wins over the controller's transitions.
    if (entered == m_EnterCount) TryTransitions();
    // Poses the state just entered in the same frame, so the old clip's pose isn't left showing
    // until the next Step.
    if (entered != m_EnterCount) ApplyPose();
}

void Animator::Update() {
    Step(GetScene().GetTime().GetDeltaTime());
}

}  // namespace engine
