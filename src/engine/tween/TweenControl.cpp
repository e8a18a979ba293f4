/*
 * Calls resolve the handle to its slot first and do nothing, or return a neutral value, when it is
 * empty or stale. Plain options are written straight into the slot, while playback changes go
 * through the manager, because they can run callbacks. Delay and loops are refused for a tween
 * inside a sequence, whose item length was fixed when it was added.
 */
#include "engine/tween/TweenControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

template <class Self>
TweenSlot* TweenControl<Self>::Slot() const {
    return m_Manager != nullptr ? m_Manager->Resolve(m_Id) : nullptr;
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
    if (TweenSlot* s = Slot()) s->ease = ease;
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    TweenSlot* s = Slot();
    // Once the tween has started the delay is left alone, because elapsed time includes it and a
    // change would shift the tween's position. NaN, infinite and negative delays count as 0.
    if (s != nullptr && !m_Manager->IsNested(*s, "SetDelay") && !s->started)
        s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
    TweenSlot* s = Slot();
    if (s != nullptr && !m_Manager->IsNested(*s, "SetLoops")) {
        // Any negative count, not only -1, is stored as endless.
        s->loops = loops < 0 ? kInfiniteLoops : std::max(1, loops);
        s->loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
    if (TweenSlot* s = Slot()) s->autoKill = autoKill;
    return Me();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(const void* target) {
    // Goes through the manager because the active list keeps its own copy of the target.
    if (TweenSlot* s = Slot()) m_Manager->SetTargetOf(*s, target);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> callback) {
    if (TweenSlot* s = Slot()) s->onStart = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* s = Slot()) s->onUpdate = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> callback) {
    if (TweenSlot* s = Slot()) s->onStepComplete = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> callback) {
    if (TweenSlot* s = Slot()) s->onComplete = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::OnKill(std::function<void()> callback) {
    if (TweenSlot* s = Slot()) s->onKill = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::Pause() {
    if (m_Manager != nullptr) m_Manager->SetPlaying(m_Id, false);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::Play() {
    if (m_Manager != nullptr) m_Manager->SetPlaying(m_Id, true);
    return Me();
}

template <class Self>
Self& TweenControl<Self>::Restart(bool includeDelay) {
    if (m_Manager != nullptr) m_Manager->RestartSlot(m_Id, includeDelay);
    return Me();
}

template <class Self>
void TweenControl<Self>::Complete() {
    TweenSlot* s = Slot();
    // CompleteSlot takes a bare index without a generation, so the handle has to be resolved here;
    // a stale one would otherwise finish whichever tween holds the slot now.
    if (s != nullptr && !m_Manager->IsNested(*s, "Complete")) m_Manager->CompleteSlot(m_Id.index);
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    TweenSlot* s = Slot();
    if (s != nullptr && !m_Manager->IsNested(*s, "Kill")) m_Manager->KillSlot(m_Id.index, complete);
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
    return Slot() != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    const TweenSlot* s = Slot();
    return s != nullptr && s->playing && !s->completeFired;
}

template <class Self>
bool TweenControl<Self>::IsComplete() const {
    const TweenSlot* s = Slot();
    return s != nullptr && s->completeFired;
}

template <class Self>
float TweenControl<Self>::ElapsedPercentage(bool includeLoops) const {
    const TweenSlot* s = Slot();
    if (s == nullptr || !s->started) return 0.0f;
    if (s->completeFired) return 1.0f;
    // Elapsed time counts from before the delay, so the delay is taken off first.
    const double local = std::max(0.0, s->elapsed - s->delay);
    const double d = s->duration;
    if (d <= 0.0) return 1.0f;
    // For 2 s and 3 loops at local time 5, the whole tween is at 5/6, while the current loop is at
    // (5 - 4) / 2 = 0.5. Endless tweens have no total, so they report the current loop either way.
    if (includeLoops && s->loops != kInfiniteLoops)
        return static_cast<float>(std::min(1.0, local / (d * std::max(1, s->loops))));
    const double loop = std::floor(local / d);
    return static_cast<float>(std::clamp((local - loop * d) / d, 0.0, 1.0));
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    const TweenSlot* s = Slot();
    if (s == nullptr) return 0.0f;
    if (!includeLoops) return s->duration;
    if (s->loops == kInfiniteLoops) return std::numeric_limits<float>::infinity();
    return s->duration * static_cast<float>(std::max(1, s->loops));
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
    const TweenSlot* s = Slot();
    return s != nullptr ? s->completedLoops : 0;
}

template <class Self>
const void* TweenControl<Self>::GetTarget() const {
    const TweenSlot* s = Slot();
    return s != nullptr ? s->target : nullptr;
}

// The member bodies are visible only in this source, so both handle types are instantiated here;
// without these lines other sources using them would not link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace engine
