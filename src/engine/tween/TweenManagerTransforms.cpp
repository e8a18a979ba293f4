// The transform builders of TweenManager. Each lambda captures at most 16 bytes, which
// std::function keeps without allocating.
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Binds tweens to transforms by wrapping a raw pointer to the caller's Transform in a getter and a
// setter and handing both to To or ToEulerAngles. Whole-vector and rotation builders do this
// directly, while single-axis ones go through AxisTween, which picks the property by Channel and
// the component by index. The transform's address is also the tween's target, which is how Kill
// finds these tweens. The pointer does not keep the transform alive, so kill its tweens before
// destroying it.
enum class Channel : unsigned char { World, Local, Scale };

Vector3 Read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::World:
            return t.GetPosition();
        case Channel::Local:
            return t.GetLocalPosition();
        case Channel::Scale:
            return t.GetLocalScale();
    }
    return {};
}

void Write(Transform& t, Channel c, const Vector3& v) {
    switch (c) {
        case Channel::World:
            t.SetPosition(v);
            break;
        case Channel::Local:
            t.SetLocalPosition(v);
            break;
        case Channel::Scale:
            t.SetLocalScale(v);
            break;
    }
}

// Returns a reference into the caller's vector, so the same helper serves to read a component and
// to replace it. An axis other than 0 or 1 selects z.
float& AxisOf(Vector3& v, unsigned char axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// One axis of a vector: the others are read back at every write, so two tweens on two
// axes of one transform do not fight.
Tween AxisTween(TweenManager& m, Transform& t, Channel c, unsigned char axis, float to, float duration) {
    // With 8-byte pointers, the captured pointer, channel and axis take 8 + 1 + 1 bytes, padded to
    // 16, so another capture may break the limit stated at the top.
    Transform* tr = &t;
    return m.To<float>(
        tr,
        [tr, c, axis] {
            Vector3 v = Read(*tr, c);
            return AxisOf(v, axis);
        },
        [tr, c, axis](float f) {
            // With axis 1 and f = 5, a current value of (1, 2, 3) is written back as (1, 5, 3).
            Vector3 v = Read(*tr, c);
            AxisOf(v, axis) = f;
            Write(*tr, c, v);
        },
        to, duration);
}

}  // namespace

Tween TweenManager::Move(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    // Each write sets all three components, so it also replaces whatever a single-axis tween of
    // the same position wrote before it.
    return To<Vector3>(
        tr, [tr] { return tr->GetPosition(); }, [tr](Vector3 p) { tr->SetPosition(p); }, to, duration);
}

Tween TweenManager::LocalMove(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    return To<Vector3>(
        tr, [tr] { return tr->GetLocalPosition(); }, [tr](Vector3 p) { tr->SetLocalPosition(p); }, to,
        duration);
}

Tween TweenManager::MoveX(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::World, 0, to, d);
}
Tween TweenManager::MoveY(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::World, 1, to, d);
}
Tween TweenManager::MoveZ(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::World, 2, to, d);
}
Tween TweenManager::LocalMoveX(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Local, 0, to, d);
}
Tween TweenManager::LocalMoveY(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Local, 1, to, d);
}
Tween TweenManager::LocalMoveZ(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Local, 2, to, d);
}
Tween TweenManager::ScaleX(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Scale, 0, to, d);
}
Tween TweenManager::ScaleY(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Scale, 1, to, d);
}
Tween TweenManager::ScaleZ(Transform& t, float to, float d) {
    return AxisTween(*this, t, Channel::Scale, 2, to, d);
}

Tween TweenManager::Scale(Transform& t, Vector3 to, float duration) {
    Transform* tr = &t;
    return To<Vector3>(
        tr, [tr] { return tr->GetLocalScale(); }, [tr](Vector3 s) { tr->SetLocalScale(s); }, to, duration);
}

Tween TweenManager::Scale(Transform& t, float uniform, float duration) {
    // The end is the same on each axis, so proportions are not kept: (1, 2, 4) with uniform 2 ends
    // at (2, 2, 2).
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

Tween TweenManager::Rotate(Transform& t, Vector3 toDegrees, float duration, RotateMode mode) {
    Transform* tr = &t;
    // Goes through ToEulerAngles because To has no parameter for the rotate mode.
    return ToEulerAngles(
        tr, [tr] { return tr->GetEulerAngles(); }, [tr](Vector3 e) { tr->SetEulerAngles(e); }, toDegrees,
        duration, mode);
}

Tween TweenManager::LocalRotate(Transform& t, Vector3 toDegrees, float duration, RotateMode mode) {
    Transform* tr = &t;
    // Getter and setter must stay in the same space, or the start value would be read in one and
    // written in the other.
    return ToEulerAngles(
        tr, [tr] { return tr->GetLocalEulerAngles(); }, [tr](Vector3 e) { tr->SetLocalEulerAngles(e); },
        toDegrees, duration, mode);
}

Tween TweenManager::RotateQuaternion(Transform& t, Quaternion to, float duration) {
    Transform* tr = &t;
    // Takes no RotateMode because a quaternion end holds an orientation, not a number of turns:
    // 370 degrees about an axis ends like 10.
    return To<Quaternion>(
        tr, [tr] { return tr->GetRotation(); }, [tr](Quaternion q) { tr->SetRotation(q); }, to, duration);
}

Tween TweenManager::LocalRotateQuaternion(Transform& t, Quaternion to, float duration) {
    Transform* tr = &t;
    return To<Quaternion>(
        tr, [tr] { return tr->GetLocalRotation(); }, [tr](Quaternion q) { tr->SetLocalRotation(q); }, to,
        duration);
}

}  // namespace engine
