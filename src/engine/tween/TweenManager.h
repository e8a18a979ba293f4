// Owns every tween and sequence of a host, pooled, and advances them once per frame
// after LateUpdate (the main loop's AfterUpdate phase) with the frame's time.
//
// Rules worth knowing:
// - Start values are read when a tween starts, after its delay, so a tween made now
//   moves from wherever its target is then. From tweens read theirs at From().
// - Tweens created during an update (from a callback) get their first update in the
//   next one; killed ones are inert at once and their slots are reused only between
//   updates, so callbacks may create, complete and kill freely.
// - Kill(target) kills every top-level tween of the target and every sequence that has
//   a tween of the target inside, so nothing writes to a target after it; killing the
//   tweens of an object about to be destroyed is the caller's job.
// - Destroying the manager drops every tween without calling anything: the targets may
//   already be gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Scene;
class Transform;
struct TweenSlot;
struct SequenceItem;

class TweenManager : public IFrameHook {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // Registers as the scene's TweenManager service and as the loop's AfterUpdate hook.
    void Install(Scene& scene, MainLoop& loop);
    void Uninstall(Scene& scene, MainLoop& loop);

    void OnFrame(FramePhase phase, float dt) override;
    // Advances every playing top-level tween by dt seconds.
    void Update(float dt);

    // A tween of any value through a getter and a setter; target is what Kill(target)
    // matches (may be null).
    template <Tweenable T>
    Tween To(const void* target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Create(target, TweenValueTraits<T>::kKind,
                      AnyTweenAccessor{TweenAccessor<T>{std::move(getter), std::move(setter)}},
                      TweenValueTraits<T>::Pack(endValue), duration);
    }
    // A tween of Euler angles in degrees, read and written as a Vector3. With SetRelative
    // it turns by exactly the given angles, whatever the mode.
    Tween ToEulerAngles(const void* target, std::function<Vector3()> getter,
                        std::function<void(Vector3)> setter, Vector3 endDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    // An empty sequence, playing; it starts at the next update.
    Sequence CreateSequence(const void* target = nullptr);

    // Transform builders; each tween's target is the transform.
    Tween Move(Transform& t, Vector3 to, float duration);  // world position
    Tween MoveX(Transform& t, float to, float duration);
    Tween MoveY(Transform& t, float to, float duration);
    Tween MoveZ(Transform& t, float to, float duration);
    Tween LocalMove(Transform& t, Vector3 to, float duration);
    Tween LocalMoveX(Transform& t, float to, float duration);
    Tween LocalMoveY(Transform& t, float to, float duration);
    Tween LocalMoveZ(Transform& t, float to, float duration);
    Tween Scale(Transform& t, Vector3 to, float duration);  // local scale
    Tween Scale(Transform& t, float uniform, float duration);
    Tween ScaleX(Transform& t, float to, float duration);
    Tween ScaleY(Transform& t, float to, float duration);
    Tween ScaleZ(Transform& t, float to, float duration);
    Tween Rotate(Transform& t, Vector3 toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, Vector3 toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween RotateQuaternion(Transform& t, Quaternion to, float duration);  // shortest arc
    Tween LocalRotateQuaternion(Transform& t, Quaternion to, float duration);

    // Kills every tween of the target (see above); with complete, each jumps to its end
    // first. Returns how many top-level tweens and sequences were killed.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Any live tween or sequence of the target, running or not.
    bool IsTweening(const void* target) const;

    // New tweens take this ease (OutQuad unless changed); new sequences play linearly.
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }
    Ease GetDefaultEase() const { return m_DefaultEase; }

    // Live top-level tweens and sequences (not the ones nested in sequences).
    int GetActiveCount() const;
    // Makes room for this many tweens and sequences up front (a level build calls it), so
    // that creating them later touches no heap.
    void Reserve(std::size_t tweens, std::size_t sequences);
    // Slots made so far, in use or waiting for reuse.
    std::size_t GetPoolSize() const { return m_Slots.size(); }

private:
    template <class Self>
    friend class TweenControl;
    friend class Tween;
    friend class Sequence;

    struct ActiveEntry {
        std::uint32_t index;
        const void* target;
        bool isSequence;
    };
    struct Guard;  // notices when user code kills a slot or moves it in time

    Tween Create(const void* target, TweenValueKind kind, AnyTweenAccessor&& access, TweenValue endValue,
                 float duration);
    std::uint32_t Acquire(bool sequence, const void* target);
    TweenSlot* Resolve(TweenId id) const;
    TweenSlot& At(std::int32_t index) const { return *m_Slots[static_cast<std::size_t>(index)]; }
    void Compact();
    void Release(TweenSlot& s);

    // Time: these run user callbacks and return false when the slot was killed or
    // moved in time by one of them, so the caller stops touching it.
    bool GotoTime(std::uint32_t index, double time, bool forceComplete = false);
    void CaptureValues(TweenSlot& s);
    void ComputeChange(TweenSlot& s, const TweenValue& end);
    void ApplyValue(TweenSlot& s, int loop, float progress);
    bool DriveSequence(TweenSlot& s, const Guard& g, int loop, float progress);
    bool DriveTo(TweenSlot& s, const Guard& g, float pos);
    bool Rewind(TweenSlot& s, const Guard& g);
    TweenValue ReadValue(TweenSlot& s);
    void WriteValue(TweenSlot& s, const TweenValue& v);
    void Invoke(const std::function<void()>& callback);
    void FireKill(TweenSlot& s);

    // Controls behind the handles.
    bool IsNested(const TweenSlot& s, const char* what) const;
    void SetPlaying(TweenId id, bool playing);
    void RestartSlot(TweenId id, bool includeDelay);
    void CompleteSlot(std::uint32_t index);
    void KillSlot(std::uint32_t index, bool complete);
    void MarkDead(std::uint32_t index);
    void SetTargetOf(TweenSlot& s, const void* target);
    void FromSlot(TweenId id, bool relative);
    void SequenceAdd(TweenId sequence, TweenId child, float at, bool isJoin, bool isAppend);
    void SequenceCallback(TweenId sequence, std::function<void()> callback, float at, bool isAppend);
    void SequenceInterval(TweenId sequence, float seconds, bool prepend);
    static float LengthOf(const TweenSlot& s);
    bool ContainsTarget(const TweenSlot& s, const void* target) const;
    bool Matches(const ActiveEntry& e, const void* target) const;

    std::vector<std::unique_ptr<TweenSlot>> m_Slots;          // unique_ptr: slots never move while in use
    std::vector<std::uint32_t> m_Free;                        // reused last-in first-out
    std::vector<std::uint32_t> m_Dead;                        // killed, released at the next compaction
    std::vector<ActiveEntry> m_Active;                        // top-level tweens in creation order
    std::vector<std::vector<SequenceItem>> m_SpareTimelines;  // emptied, kept for their capacity
    Ease m_DefaultEase = Ease::OutQuad;
    int m_UpdateDepth = 0;    // inside Update
    int m_CallbackDepth = 0;  // inside user code called by a tween
    bool m_ActiveDirty = false;
};

}  // namespace engine
