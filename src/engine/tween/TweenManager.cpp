/*
 * Advances pooled tweens and sequences over time and runs their callbacks. OnFrame calls Update,
 * which moves the top-level slots forward through GotoTime; Locate turns the time into a loop and
 * a progress, and the slot then writes its value or, for a sequence, drives its children back
 * through GotoTime. Getters, setters and callbacks are user code that may kill, restart or create
 * tweens halfway, so a step that runs them is followed by a Guard check. Killing marks slots dead
 * and advances their generation; Compact takes them back later, when no walk or callback is
 * running.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

namespace {

// Frame times summed in floats drift by far less than this; within it a tween counts as
// at its end, so a 0.5 s tween ends on the 30th frame of 1/60 s, not the 31st.
constexpr double kTimeEpsilon = 1e-5;
// A huge frame on a tiny looping tween must not flood its step callback.
constexpr int kMaxStepCallbacksPerUpdate = 100;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Where a time falls in a looping tween. At the very end loop stays on the last one with progress
// 1, while completedLoops counts that loop too.
struct Location {
    int loop;
    float progress;  // within the loop, 0 to 1
    bool done;
    int completedLoops;
};

Location Locate(const TweenSlot& s, double local, bool forceComplete) {
    const double d = s.duration;
    const bool infinite = s.loops == kInfiniteLoops;
    const int loops = std::max(1, s.loops);
    if (!infinite && (d <= 0.0 || local >= d * loops - kTimeEpsilon)) return {loops - 1, 1.0f, true, loops};
    // An infinite tween of no length shows its end value and is done only when forced; returning
    // here also keeps the divisions below away from zero.
    if (d <= 0.0) return {0, 1.0f, forceComplete, forceComplete ? 1 : 0};
    if (forceComplete) {
        // Infinite loops complete at the end of the loop they are in.
        double l = std::max(0.0, std::ceil((local - kTimeEpsilon) / d) - 1.0);
        // The cap keeps the cast in range and leaves room for loop + 1. Rounding up and
        // subtracting one puts a time on a border in the loop that ends there: with duration 2,
        // both 3 and 4 give loop 1.
        int loop = static_cast<int>(std::min(l, static_cast<double>(INT_MAX - 1)));
        return {loop, 1.0f, true, loop + 1};
    }
    double l = std::floor((local + kTimeEpsilon) / d);
    int loop = static_cast<int>(std::min(l, static_cast<double>(INT_MAX - 1)));
    // The epsilon can pick a loop that begins slightly after local, which makes the difference a
    // tiny negative number; the clamp turns that into 0.
    float p = static_cast<float>(std::clamp((local - loop * d) / d, 0.0, 1.0));
    return {loop, p, false, loop};
}

Quaternion ToQuaternion(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}
TweenValue FromQuaternion(const Quaternion& q) {
    return {{q.x, q.y, q.z, q.w}};
}

// Rotations combine by multiplying b on the right, the same order ComputeChange and ApplyValue
// use; the other kinds add component by component.
TweenValue Add(TweenValueKind kind, const TweenValue& a, const TweenValue& b) {
    if (kind == TweenValueKind::Quaternion)
        return FromQuaternion((ToQuaternion(a) * ToQuaternion(b)).Normalized());
    TweenValue r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + b.v[i];
    return r;
}

// Brings an angle into (-180, 180]: 350 becomes -10 and -180 becomes 180. fmod keeps the sign of
// its input, so both sides need a test.
float WrapHalfTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

// Remembers a slot's generation and epoch when a jump in time begins; after any user
// code has run, Ok() says whether the jump may go on.
struct TweenManager::Guard {
    // The reference stays good across user code because slots are separate heap objects and
    // Compact releases none while a callback runs.
    TweenSlot& s;
    std::uint32_t generation;
    // GotoTime and RestartSlot advance the slot's epoch, so a jump begun inside a callback makes
    // the interrupted outer one stop at its next check.
    std::uint32_t epoch;
    bool Ok() const {
        return s.state == TweenSlot::State::Alive && s.generation == generation && s.epoch == epoch;
    }
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// The scene and the loop are both handed this manager, so call Uninstall with the same two before
// destroying it.
void TweenManager::Install(Scene& scene, MainLoop& loop) {
    scene.SetService<TweenManager>(this);
    loop.AddHook(FramePhase::AfterUpdate, this);
}

void TweenManager::Uninstall(Scene& scene, MainLoop& loop) {
    // Another manager may have been installed as the service since; in that case its registration
    // is left in place.
    if (scene.GetService<TweenManager>() == this) scene.SetService<TweenManager>(nullptr);
    loop.RemoveHook(this);
}

void TweenManager::OnFrame(FramePhase phase, float dt) {
    if (phase == FramePhase::AfterUpdate) Update(dt);
}

// ---------------------------------------------------------------------------------------
// Pool

std::uint32_t TweenManager::Acquire(bool sequence, const void* target) {
    // Killed slots wait for a compaction; when there is no other free one and no walk or
    // callback is under way, take them back now rather than growing the pool.
    if (m_Free.empty() && !m_Dead.empty()) Compact();
    std::uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_Slots.size());
        // Slots are allocated one by one so that a TweenSlot& held across a callback survives the
        // growth of m_Slots when that callback creates tweens.
        m_Slots.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = *m_Slots[index];
    // Every field back to its default; the generation was advanced when the slot died.
    const std::uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    if (sequence && !m_SpareTimelines.empty()) {
        // A timeline left by an earlier sequence, with its capacity, so building a
        // sequence in steady state allocates nothing.
        s.items = std::move(m_SpareTimelines.back());
        m_SpareTimelines.pop_back();
    }

    s.state = TweenSlot::State::Alive;
    s.kind = sequence ? TweenSlot::Kind::Sequence : TweenSlot::Kind::Tween;
    // The default ease is for single tweens; on a sequence it would bend the time of the whole
    // timeline, on top of the eases of its children.
    s.ease = sequence ? Ease::Linear : m_DefaultEase;
    s.target = target;
    // activePos is the slot's position in m_Active. SetTargetOf indexes with it, so code that
    // moves entries has to update it, as Compact does.
    s.activePos = static_cast<std::int32_t>(m_Active.size());
    m_Active.push_back({index, target, sequence});
    return index;
}

// Turns a handle into its slot, or null when the handle is stale. Generation 0 matches nothing,
// which is why MarkDead skips it when the counter wraps.
TweenSlot* TweenManager::Resolve(TweenId id) const {
    if (id.generation == 0 || id.index >= m_Slots.size()) return nullptr;
    TweenSlot& s = *m_Slots[id.index];
    if (s.generation != id.generation || s.state != TweenSlot::State::Alive) return nullptr;
    return &s;
}

void TweenManager::Release(TweenSlot& s) {
    // Drop the captures now: they may hold resources of the caller.
    s.access = std::monostate{};
    s.onStart = nullptr;
    s.onUpdate = nullptr;
    s.onStepComplete = nullptr;
    s.onComplete = nullptr;
    s.onKill = nullptr;
    s.items.clear();
    // Emptied but with its memory kept, the timeline goes to the spares, from which Acquire hands
    // it to a later sequence.
    if (s.items.capacity() > 0) m_SpareTimelines.push_back(std::move(s.items));
    s.items = {};
    s.state = TweenSlot::State::Free;
}

// Does nothing during a walk or a callback, since Update, Kill and KillAll step through m_Active
// by position and hold references to slots.
void TweenManager::Compact() {
    if (m_UpdateDepth > 0 || m_CallbackDepth > 0) return;
    if (m_ActiveDirty || !m_Dead.empty()) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_Active.size(); ++r) {
            TweenSlot& s = *m_Slots[m_Active[r].index];
            // Children of a sequence leave the list here, because their parent drives them. The
            // write position w never passes r, so the entries kept stay in creation order.
            if (s.state != TweenSlot::State::Alive || s.parent != kNoSlot) continue;
            s.activePos = static_cast<std::int32_t>(w);
            m_Active[w++] = m_Active[r];
        }
        m_Active.resize(w);
        m_ActiveDirty = false;
    }
    // Runs after the list has been filtered: a slot is free for reuse only once its old entry is
    // gone, or one slot could be listed twice.
    for (std::uint32_t index : m_Dead) {
        Release(*m_Slots[index]);
        m_Free.push_back(index);
    }
    m_Dead.clear();
}

// The first count is the total size of the pool, not an addition to it. A sequence takes a slot as
// well, so count sequences in both arguments.
void TweenManager::Reserve(std::size_t tweens, std::size_t sequences) {
    constexpr std::size_t kTimelineItems = 16;
    m_Slots.reserve(tweens);
    m_Free.reserve(tweens);
    m_Dead.reserve(tweens);
    m_Active.reserve(tweens);
    while (m_Slots.size() < tweens) {
        m_Free.push_back(static_cast<std::uint32_t>(m_Slots.size()));
        m_Slots.push_back(std::make_unique<TweenSlot>());
    }
    m_SpareTimelines.reserve(sequences);
    while (m_SpareTimelines.size() < sequences) {
        m_SpareTimelines.emplace_back();
        m_SpareTimelines.back().reserve(kTimelineItems);
    }
}

// Counts by looking at the slots, since m_Active may still hold dead or nested entries until the
// next Compact. A sequence counts as one, whatever it contains.
int TweenManager::GetActiveCount() const {
    int n = 0;
    for (const ActiveEntry& e : m_Active) {
        const TweenSlot& s = *m_Slots[e.index];
        if (s.state == TweenSlot::State::Alive && s.parent == kNoSlot) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// Creation

Tween TweenManager::Create(const void* target, TweenValueKind kind, AnyTweenAccessor&& access,
                           TweenValue endValue, float duration) {
    std::uint32_t index = Acquire(false, target);
    TweenSlot& s = *m_Slots[index];
    s.valueKind = kind;
    s.access = std::move(access);
    s.endGiven = endValue;
    // A negative, infinite or NaN duration becomes 0. With finite loops such a tween reaches its
    // end in the first step after its delay.
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    return Tween(this, {index, s.generation});
}

Tween TweenManager::ToEulerAngles(const void* target, std::function<Vector3()> getter,
                                  std::function<void(Vector3)> setter, Vector3 endDegrees, float duration,
                                  RotateMode mode) {
    Tween t = Create(target, TweenValueKind::EulerAngles,
                     AnyTweenAccessor{TweenAccessor<Vector3>{std::move(getter), std::move(setter)}},
                     TweenValueTraits<Vector3>::Pack(endDegrees), duration);
    // Setting the mode after Create is early enough: the change it affects is computed when the
    // values are captured, at the start or in From.
    At(static_cast<std::int32_t>(t.GetId().index)).rotateMode = mode;
    return t;
}

Sequence TweenManager::CreateSequence(const void* target) {
    std::uint32_t index = Acquire(true, target);
    return Sequence(this, {index, m_Slots[index]->generation});
}

// ---------------------------------------------------------------------------------------
// Values

void TweenManager::Invoke(const std::function<void()>& callback) {
    // The depth counter makes Update and Compact refuse while user code runs. A callback that
    // kills its own tween is therefore not destroyed while it executes, as Release waits for a
    // later Compact.
    if (!callback) return;
    ++m_CallbackDepth;
    // A destructor lowers the depth, so it is restored even when the callback throws; otherwise
    // later updates would be ignored.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_CallbackDepth};
    callback();
}

// The getter is user code and counts as a callback. A missing accessor or getter reads as a
// default value.
TweenValue TweenManager::ReadValue(TweenSlot& s) {
    ++m_CallbackDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_CallbackDepth};
    return std::visit(
        [](auto& a) -> TweenValue {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return {};
            } else {
                using T = decltype(a.get());
                return a.get ? TweenValueTraits<T>::Pack(a.get()) : TweenValue{};
            }
        },
        s.access);
}

// Converts the value back to the accessor's type. Without a setter nothing is written, but the
// tween still keeps time and fires its callbacks.
void TweenManager::WriteValue(TweenSlot& s, const TweenValue& v) {
    ++m_CallbackDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_CallbackDepth};
    std::visit(
        [&v](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = decltype(a.get());
                if (a.set) a.set(TweenValueTraits<T>::Unpack(v));
            }
        },
        s.access);
}

// Sets what ApplyValue scales: an axis and angle for rotations, a per-component difference for the
// rest. s.start must be set before the call.
void TweenManager::ComputeChange(TweenSlot& s, const TweenValue& end) {
    if (s.valueKind == TweenValueKind::Quaternion) {
        // The change as one turn about one axis, the short way round, so a relative or
        // incremental rotation is a multiple of it.
        Quaternion d = (ToQuaternion(s.start).Inverse() * ToQuaternion(end)).Normalized();
        // q and -q are the same rotation, and a negative w means the long way. A 270 degree turn
        // has w near -0.71; negated, it becomes 90 degrees about the opposite axis.
        if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
        // Rounding can leave w slightly above 1, for which acos would give NaN.
        float w = std::clamp(d.w, -1.0f, 1.0f);
        float half = std::acos(w);
        float sinHalf = std::sin(half);
        // With almost no turn the axis is undefined and the division below would blow up, so an
        // arbitrary axis with angle 0 stands for no change.
        if (sinHalf < 1e-6f) {
            s.angle = 0.0f;
            s.axis = Vector3::Up();
        } else {
            s.angle = 2.0f * half * kRadToDeg;
            s.axis = Vector3{d.x / sinHalf, d.y / sinHalf, d.z / sinHalf};
        }
        return;
    }
    for (int i = 0; i < 4; ++i) s.change.v[i] = end.v[i] - s.start.v[i];
    // Fast turns take the short way: from 10 to 350 the change of 340 becomes -20. With relative
    // set, a change of 720 stays two full turns.
    if (s.valueKind == TweenValueKind::EulerAngles && s.rotateMode == RotateMode::Fast && !s.relative)
        for (int i = 0; i < 3; ++i) s.change.v[i] = WrapHalfTurn(s.change.v[i]);
}

// Runs in the first step after the delay, so the start value includes whatever moved the target in
// the meantime.
void TweenManager::CaptureValues(TweenSlot& s) {
    s.start = ReadValue(s);
    TweenValue end = s.relative ? Add(s.valueKind, s.start, s.endGiven) : s.endGiven;
    ComputeChange(s, end);
    s.valuesCaptured = true;
}

void TweenManager::ApplyValue(TweenSlot& s, int loop, float progress) {
    // Odd yoyo loops evaluate the ease at the mirrored progress, so the way back retraces the way
    // out instead of easing afresh.
    const bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float e = EvaluateEase(s.ease, backward ? 1.0f - progress : progress);
    // Incremental loops add one whole change per finished loop: start 10, change 5, loop 2 and e
    // 0.5 give f = 2.5 and the value 22.5.
    const float f = (s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f) + e;
    TweenValue v;
    if (s.valueKind == TweenValueKind::Quaternion) {
        v = FromQuaternion((ToQuaternion(s.start) * Quaternion::AngleAxis(s.angle * f, s.axis)).Normalized());
    } else {
        for (int i = 0; i < 4; ++i) v.v[i] = s.start.v[i] + s.change.v[i] * f;
    }
    WriteValue(s, v);
}

// Swaps the ends and writes the new start at once, without waiting for an update or the delay.
// With current value 2 and end 10 the start is 10 and the change -8; when relative, the start is
// 12 and the change -10.
void TweenManager::FromSlot(TweenId id, bool relative) {
    TweenSlot* s = Resolve(id);
    if (s == nullptr || s->kind != TweenSlot::Kind::Tween) return;
    // Captured values also mean that From() was already called, so a second call is ignored as
    // well.
    if (s->started || s->valuesCaptured) {
        Log(LogLevel::Warning, "tween: From() on a tween that has already started is ignored");
        return;
    }
    TweenValue current = ReadValue(*s);
    s->start = relative ? Add(s->valueKind, current, s->endGiven) : s->endGiven;
    s->relative = false;
    // SequenceAdd reads this flag to keep the captured values. Reading them again would take the
    // value just written below as the place to return to.
    s->from = true;
    ComputeChange(*s, current);
    s->valuesCaptured = true;
    WriteValue(*s, s->start);
}

// ---------------------------------------------------------------------------------------
// Time

void TweenManager::Update(float dt) {
    // A nested call would advance tweens in the middle of their own step.
    if (m_UpdateDepth > 0 || m_CallbackDepth > 0) {
        Log(LogLevel::Warning, "tween: Update called from inside a tween callback is ignored");
        return;
    }
    if (!(dt > 0.0f)) dt = 0.0f;  // also catches NaN
    Compact();
    ++m_UpdateDepth;
    // Only the tweens that existed when the walk began; the ones callbacks create now
    // wait for the next update. Nothing is removed before the walk ends.
    const std::size_t n = m_Active.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up by position on every pass, because a callback that creates a tween can
        // reallocate m_Active.
        const std::uint32_t index = m_Active[i].index;
        TweenSlot& s = *m_Slots[index];
        // Finished tweens that are kept, with completeFired set, are left alone here until a
        // restart clears the flag.
        if (s.state != TweenSlot::State::Alive || s.parent != kNoSlot || !s.playing || s.completeFired)
            continue;
        GotoTime(index, s.elapsed + dt);
    }
    --m_UpdateDepth;
    Compact();
}

// Moves a slot to an absolute time that includes its delay. The order is start, value or children,
// OnUpdate, step callbacks, completion. Returns false when the slot was killed or jumped again on
// the way, after which the caller must not go on with this step.
bool TweenManager::GotoTime(std::uint32_t index, double time, bool forceComplete) {
    TweenSlot& s = *m_Slots[index];
    const Guard g{s, s.generation, ++s.epoch};
    // Has to be worked out before elapsed is overwritten. Step and completion callbacks fire on
    // forward moves only.
    const bool forward = time >= s.elapsed;
    s.elapsed = std::max(0.0, time);

    if (!s.started) {
        // During the delay nothing is written and no callback runs; a forced completion goes
        // straight through it.
        if (s.elapsed < s.delay - kTimeEpsilon && !forceComplete) return true;
        s.started = true;
        if (s.kind == TweenSlot::Kind::Sequence) {
            // From here on the sequence refuses new items, as DriveTo relies on a fixed list in
            // time order. The sort below puts an item after those with the same time, so ties keep
            // the order in which they were added.
            s.locked = true;
            // Stable insertion sort: in place (std::stable_sort takes a heap buffer) and
            // quick on timelines that are mostly appended in order already.
            for (auto it = s.items.begin(); it != s.items.end(); ++it) {
                auto place =
                    std::upper_bound(s.items.begin(), it, it->at,
                                     [](float at, const SequenceItem& item) { return at < item.at; });
                std::rotate(place, it, it + 1);
            }
        } else if (!s.valuesCaptured) {
            CaptureValues(s);
            if (!g.Ok()) return false;
        }
        Invoke(s.onStart);
        if (!g.Ok()) return false;
    } else if (forward && !forceComplete && s.elapsed < s.delay - kTimeEpsilon) {
        // Forward time only: a sequence that drives a child back into its delay falls through with
        // a local time of 0, so the child returns to its beginning.
        return true;  // restarted with its delay: it stays at its start until the delay is over
    }

    const double local = std::max(0.0, s.elapsed - s.delay);
    const Location at = Locate(s, local, forceComplete);
    if (s.kind == TweenSlot::Kind::Tween) {
        ApplyValue(s, at.loop, at.progress);
        if (!g.Ok()) return false;
    } else if (!DriveSequence(s, g, at.loop, at.progress)) {
        return false;
    }
    Invoke(s.onUpdate);
    if (!g.Ok()) return false;

    if (forward) {
        // Going from 2 to 5 completed loops in one frame fires OnStepComplete three times.
        const int crossed = std::min(at.completedLoops - s.completedLoops, kMaxStepCallbacksPerUpdate);
        // Stored before the callbacks, so that a jump made by one of them counts from the new
        // total and does not report the same loops twice.
        s.completedLoops = at.completedLoops;
        for (int i = 0; i < crossed; ++i) {
            Invoke(s.onStepComplete);
            if (!g.Ok()) return false;
        }
        if (at.done && !s.completeFired) {
            // Set before the callback, so that CompleteSlot called from inside it returns at once
            // instead of recursing.
            s.completeFired = true;
            Invoke(s.onComplete);
            if (!g.Ok()) return false;
            // Children stay alive after finishing, because their sequence may rewind and play them
            // again. They die with it.
            if (s.parent == kNoSlot && s.autoKill) {
                KillSlot(index, false);
                return false;
            }
        }
    } else {
        // Driven backwards by its sequence: it may finish again on the next pass.
        s.completedLoops = at.completedLoops;
        if (!at.done) s.completeFired = false;
    }
    return true;
}

// Turns the sequence's loop and eased progress into a head position on its timeline and drives the
// items there. seqLoop is the loop the items are in now, seqPos the head's last position.
bool TweenManager::DriveSequence(TweenSlot& s, const Guard& g, int loop, float progress) {
    const float d = s.duration;
    const bool yoyo = s.loopType == LoopType::Yoyo;
    const bool backward = yoyo && (loop % 2) == 1;
    const float head = d * EvaluateEase(s.ease, backward ? 1.0f - progress : progress);
    if (loop < s.seqLoop) {
        if (!Rewind(s, g)) return false;
    } else if (loop > s.seqLoop) {
        // Finish the loop in progress, then begin the new one where it begins; loops
        // skipped over by a long frame are not played.
        const bool wasBackward = yoyo && (s.seqLoop % 2) == 1;
        // With duration 2, moving from 1.9 in loop 0 to 0.1 in loop 1 drives to 2, rewinds, then
        // drives to 0.1. A yoyo is not rewound: it drives to 2 and from there back to 1.9.
        // Incremental loops are handled like Restart.
        if (!DriveTo(s, g, wasBackward ? 0.0f : d)) return false;
        if (yoyo) {
            if (!DriveTo(s, g, backward ? d : 0.0f)) return false;
        } else if (!Rewind(s, g)) {
            return false;
        }
        s.seqLoop = loop;
    }
    return DriveTo(s, g, head);
}

// Moves the head to pos. Going forward, items are visited in time order and due callbacks fire;
// going backward, the order is reversed and callbacks are only re-armed.
bool TweenManager::DriveTo(TweenSlot& s, const Guard& g, float pos) {
    const bool forward = pos >= s.seqPos;
    // At the end, children are driven to their full length whatever the float sums say, so
    // rounding cannot leave the last one just short of completion.
    const bool atEnd = pos >= s.duration;
    s.seqPos = pos;
    const std::size_t n = s.items.size();
    if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
            SequenceItem& it = s.items[i];
            if (it.child == kNoSlot) {
                if (!it.fired && it.at <= pos) {
                    // Marked before the call, so a callback that drives the sequence again does
                    // not fire a second time.
                    it.fired = true;
                    Invoke(it.callback);
                    if (!g.Ok()) return false;
                }
                continue;
            }
            const double local = static_cast<double>(pos) - it.at;
            if (local < 0.0 && !atEnd) continue;
            // A child placed at 1 with length 0.5 gets 0.2 when the head is at 1.2 and 0.5 when it
            // is at 1.7. The length covers its delay and loops.
            const double clamped = (atEnd || local >= it.length - kTimeEpsilon) ? it.length : local;
            const TweenSlot& c = At(it.child);
            // Skips a child that is already in place. One standing at its full length without
            // having completed is still driven, so its completion fires.
            if (c.started && clamped == c.elapsed && (c.completeFired || clamped < it.length)) continue;
            GotoTime(static_cast<std::uint32_t>(it.child), clamped);
            // The child's own result is not used: a child that was jumped again does not stop the
            // timeline, whereas a change to the sequence itself does.
            if (!g.Ok()) return false;
        }
    } else {
        for (std::size_t i = n; i-- > 0;) {
            SequenceItem& it = s.items[i];
            if (it.child == kNoSlot) {
                if (it.at >= pos) it.fired = false;  // fires again on the next forward pass
                continue;
            }
            const TweenSlot& c = At(it.child);
            // The head never reached this child, so it has changed nothing that needs undoing.
            if (!c.started) continue;
            // A head before the child's start clamps to 0, which puts the target back to the
            // child's start value.
            const double clamped =
                std::clamp(static_cast<double>(pos) - it.at, 0.0, static_cast<double>(it.length));
            if (clamped == c.elapsed) continue;
            GotoTime(static_cast<std::uint32_t>(it.child), clamped);
            if (!g.Ok()) return false;
        }
    }
    return true;
}

// Puts the timeline back to its start without firing callbacks of the items. Children keep their
// started flag and captured values, so the next pass plays from the same values and does not
// repeat their OnStart.
bool TweenManager::Rewind(TweenSlot& s, const Guard& g) {
    // Latest first, so where several items move one target the earliest start wins.
    for (std::size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& it = s.items[i];
        it.fired = false;
        if (it.child == kNoSlot) continue;
        TweenSlot& c = At(it.child);
        if (c.started) {
            if (c.kind == TweenSlot::Kind::Sequence) {
                // Nested sequences are checked against the outer guard, since it is the outer jump
                // that has to stop.
                if (!Rewind(c, g)) return false;
            } else {
                ApplyValue(c, 0, 0.0f);
                if (!g.Ok()) return false;
            }
        }
        c.elapsed = 0.0;
        c.completedLoops = 0;
        c.completeFired = false;
    }
    s.seqLoop = 0;
    s.seqPos = 0.0f;
    return true;
}

// ---------------------------------------------------------------------------------------
// Controls

bool TweenManager::IsNested(const TweenSlot& s, const char* what) const {
    if (s.parent == kNoSlot) return false;
    std::string line = "tween: ";
    line += what;
    line += " on a tween inside a sequence is ignored; control the sequence";
    Log(LogLevel::Warning, line);
    return true;
}

// The flag is read by Update alone; a paused tween can still be completed or killed.
void TweenManager::SetPlaying(TweenId id, bool playing) {
    TweenSlot* s = Resolve(id);
    if (s == nullptr || IsNested(*s, playing ? "Play" : "Pause")) return;
    s->playing = playing;
}

void TweenManager::RestartSlot(TweenId id, bool includeDelay) {
    TweenSlot* s = Resolve(id);
    if (s == nullptr || IsNested(*s, "Restart")) return;
    // Advancing the epoch is what lets OnComplete restart its own tween: the GotoTime that called
    // it sees a failed guard and returns before the automatic kill.
    const Guard g{*s, s->generation, ++s->epoch};
    if (s->started) {
        if (s->kind == TweenSlot::Kind::Sequence) {
            if (!Rewind(*s, g)) return;
        } else if (s->valuesCaptured) {
            ApplyValue(*s, 0, 0.0f);
            if (!g.Ok()) return;
        }
    }
    // Without the delay the clock starts where the delay ends: for a delay of 1, elapsed becomes 1
    // rather than 0.
    s->elapsed = includeDelay ? 0.0 : s->delay;
    s->completedLoops = 0;
    s->completeFired = false;
    s->playing = true;
}

// Works out the end time and makes one forced jump to it. A tween that has already completed is
// left as it is.
void TweenManager::CompleteSlot(std::uint32_t index) {
    TweenSlot& s = *m_Slots[index];
    if (s.state != TweenSlot::State::Alive || s.completeFired) return;
    double end;
    if (s.loops == kInfiniteLoops) {
        double loop = 0.0;
        if (s.started && s.duration > 0.0f)
            loop = std::floor((std::max(0.0, s.elapsed - s.delay) + kTimeEpsilon) / s.duration);
        // With delay 1, duration 2 and elapsed 4, the tween is in loop 1, so the end is 1 + 2 * 2
        // = 5.
        end = s.delay + s.duration * (loop + 1.0);
    } else {
        end = s.delay + static_cast<double>(s.duration) * std::max(1, s.loops);
    }
    // Taking the larger time keeps the jump forward, and the step and completion callbacks depend
    // on that.
    GotoTime(index, std::max(end, s.elapsed), true);
}

// Kills the slot and its children without running user code. Their contents stay until Compact, so
// FireKill can still read the callbacks and items.
void TweenManager::MarkDead(std::uint32_t index) {
    TweenSlot& s = *m_Slots[index];
    if (s.state != TweenSlot::State::Alive) return;
    s.state = TweenSlot::State::Dead;
    // A new generation makes existing handles fail in Resolve at once, before the slot is reused.
    if (++s.generation == 0) s.generation = 1;
    m_Dead.push_back(index);
    for (const SequenceItem& it : s.items)
        if (it.child != kNoSlot) MarkDead(static_cast<std::uint32_t>(it.child));
}

// Calls the sequence's OnKill first, then those of its children in timeline order.
void TweenManager::FireKill(TweenSlot& s) {
    Invoke(s.onKill);
    for (std::size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].child != kNoSlot) FireKill(At(s.items[i].child));
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
    TweenSlot& s = *m_Slots[index];
    if (s.state != TweenSlot::State::Alive) return;
    if (complete && !s.completeFired) {
        CompleteSlot(index);
        if (s.state != TweenSlot::State::Alive) return;  // its completion killed it
    }
    // Everything is dead before any OnKill runs, so the callbacks see inert handles.
    MarkDead(index);
    FireKill(s);
}

// The target is copied into the active entry so that Matches can reject plain tweens without
// touching their slots. Both copies have to change together; a nested tween has no entry.
void TweenManager::SetTargetOf(TweenSlot& s, const void* target) {
    s.target = target;
    if (s.activePos != kNoSlot) m_Active[static_cast<std::size_t>(s.activePos)].target = target;
}

bool TweenManager::ContainsTarget(const TweenSlot& s, const void* target) const {
    for (const SequenceItem& it : s.items) {
        if (it.child == kNoSlot) continue;
        const TweenSlot& c = At(it.child);
        if (c.target == target) return true;
        if (c.kind == TweenSlot::Kind::Sequence && ContainsTarget(c, target)) return true;
    }
    return false;
}

bool TweenManager::Matches(const ActiveEntry& e, const void* target) const {
    // A sequence cannot be ruled out by its own target, since one of its children may have the one
    // searched for.
    if (e.target != target && !e.isSequence) return false;
    const TweenSlot& s = *m_Slots[e.index];
    if (s.state != TweenSlot::State::Alive || s.parent != kNoSlot) return false;
    return s.target == target || (s.kind == TweenSlot::Kind::Sequence && ContainsTarget(s, target));
}

// A match on one child kills the whole sequence, which counts as one. Null matches nothing, so
// tweens without a target are not swept up.
int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int killed = 0;
    // Tweens made by OnComplete or OnKill callbacks during this call are left alone.
    const std::size_t n = m_Active.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!Matches(m_Active[i], target)) continue;
        KillSlot(m_Active[i].index, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t n = m_Active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TweenSlot& s = *m_Slots[m_Active[i].index];
        if (s.state != TweenSlot::State::Alive || s.parent != kNoSlot) continue;
        KillSlot(m_Active[i].index, complete);
        ++killed;
    }
    return killed;
}

// Paused tweens and finished ones that are kept also count, as they are still alive.
bool TweenManager::IsTweening(const void* target) const {
    if (target == nullptr) return false;
    for (const ActiveEntry& e : m_Active)
        if (Matches(e, target)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// Sequences

float TweenManager::LengthOf(const TweenSlot& s) {
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

// Makes a top-level tween or sequence a child. The refusals come before any change, so a rejected
// call leaves both sides as they were.
void TweenManager::SequenceAdd(TweenId sequence, TweenId child, float at, bool isJoin, bool isAppend) {
    TweenSlot* s = Resolve(sequence);
    if (s == nullptr || s->kind != TweenSlot::Kind::Sequence) return;
    if (s->locked) {
        Log(LogLevel::Warning, "tween: a sequence that has started takes no more tweens");
        return;
    }
    TweenSlot* c = Resolve(child);
    if (c == nullptr) {
        Log(LogLevel::Warning, "tween: an inactive tween cannot go into a sequence");
        return;
    }
    if (c->parent != kNoSlot) {
        Log(LogLevel::Warning, "tween: the tween is already inside a sequence");
        return;
    }
    // Climbing the parents from the receiving sequence also catches indirect cycles, which would
    // make the recursive walks endless.
    for (std::int32_t p = static_cast<std::int32_t>(sequence.index); p != kNoSlot; p = At(p).parent) {
        if (p == static_cast<std::int32_t>(child.index)) {
            Log(LogLevel::Warning, "tween: a sequence cannot contain itself");
            return;
        }
    }
    if (c->kind == TweenSlot::Kind::Sequence && c->started) {
        Log(LogLevel::Warning, "tween: a sequence that has started cannot go into another");
        return;
    }
    if (c->loops == kInfiniteLoops) {
        Log(LogLevel::Warning, "tween: infinite loops inside a sequence play once");
        // The timeline needs a finite length for each item, so an endless child is cut to one
        // loop.
        c->loops = 1;
    }
    if (c->started || c->elapsed > 0.0) {
        // It already ran on its own: it starts over inside the sequence.
        c->started = false;
        c->elapsed = 0.0;
        c->completedLoops = 0;
        c->completeFired = false;
        // Ordinary tweens read their start value again when the sequence reaches them; a From
        // tween keeps the ends it captured earlier.
        if (!c->from) c->valuesCaptured = false;
    }
    const float where = isAppend ? s->duration : isJoin ? s->lastInsertAt : std::max(0.0f, at);
    const float length = LengthOf(*c);
    SequenceItem item;
    item.at = where;
    item.length = length;
    item.child = static_cast<std::int32_t>(child.index);
    s->items.push_back(std::move(item));
    s->lastInsertAt = where;
    // With a duration of 2, an item of length 1 placed at 1.5 extends the timeline to 2.5, while
    // one placed at 0.5 leaves it at 2.
    s->duration = std::max(s->duration, where + length);

    c->parent = static_cast<std::int32_t>(sequence.index);
    // The old entry stays in m_Active until Compact; meanwhile the walks skip it because parent is
    // set.
    c->activePos = kNoSlot;
    c->playing = true;
    m_ActiveDirty = true;
}

void TweenManager::SequenceCallback(TweenId sequence, std::function<void()> callback, float at,
                                    bool isAppend) {
    TweenSlot* s = Resolve(sequence);
    if (s == nullptr || s->kind != TweenSlot::Kind::Sequence) return;
    if (s->locked) {
        Log(LogLevel::Warning, "tween: a sequence that has started takes no more callbacks");
        return;
    }
    const float where = isAppend ? s->duration : std::max(0.0f, at);
    SequenceItem item;
    item.at = where;
    item.callback = std::move(callback);
    s->items.push_back(std::move(item));
    // A callback counts as the last item, so a Join after it starts at the callback's time.
    s->lastInsertAt = where;
    s->duration = std::max(s->duration, where);
}

void TweenManager::SequenceInterval(TweenId sequence, float seconds, bool prepend) {
    TweenSlot* s = Resolve(sequence);
    if (s == nullptr || s->kind != TweenSlot::Kind::Sequence) return;
    if (s->locked) {
        Log(LogLevel::Warning, "tween: a sequence that has started takes no more intervals");
        return;
    }
    // Written this way round so that NaN is ignored along with zero and negative intervals.
    if (!(seconds > 0.0f)) return;
    if (prepend) {
        for (SequenceItem& it : s->items) it.at += seconds;
        s->lastInsertAt += seconds;
    } else {
        // With a duration of 2, appending 1 second puts lastInsertAt at 2 and the end at 3: a
        // following Join starts together with the interval, a following Append after it.
        s->lastInsertAt = s->duration;
    }
    s->duration += seconds;
}

}  // namespace engine
