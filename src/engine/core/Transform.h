// Position, rotation and scale of a GameObject, relative to its parent.
//
// The world values are kept once worked out, until this transform or one above it changes:
// a change marks the transform and everything below it, and the next question works the
// values out again from the parent's, by the same arithmetic as walking up the chain. A
// move marks only the positions (world rotation and scale do not depend on positions), so
// an object sliding along keeps its world rotation and scale worked out.
#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_GameObject; }

    Transform* GetParent() const { return m_Parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& GetChildren() const { return m_Children; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const { return m_Children.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    // Moves this object among its siblings (clamped to the ends); earlier children draw
    // and hit-test beneath later ones, so a backdrop goes first.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    const Vector3& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternion& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3& GetLocalScale() const { return m_LocalScale; }
    Vector3 GetLocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalPosition(const Vector3& p) {
        m_LocalPosition = p;
        Moved();
    }
    void SetLocalRotation(const Quaternion& r) {
        m_LocalRotation = r;
        Changed();
    }
    void SetLocalScale(const Vector3& s) {
        m_LocalScale = s;
        Changed();
    }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 GetPosition() const {
        if (m_WorldStale) Refresh();
        return m_WorldPosition;
    }
    Quaternion GetRotation() const {
        if (m_WorldStale) Refresh();
        return m_WorldRotation;
    }
    // The product of the scales up the chain (no shear).
    Vector3 GetLossyScale() const {
        if (m_WorldStale) Refresh();
        return m_WorldScale;
    }
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    void Translate(const Vector3& delta) {
        m_LocalPosition += delta;
        Moved();
    }

private:
    friend class Scene;
    void DetachChild(Transform* child);
    // A marked transform has everything below it marked too, so marking stops there.
    // Changed: rotation, scale or parent (everything below is worked out again); Moved:
    // the local position only (the positions below).
    void Changed() {
        if (!m_FrameStale) MarkStale();
    }
    void Moved() {
        if (!m_WorldStale) MarkMoved();
    }
    void MarkStale();
    void MarkMoved();
    void Refresh() const;

    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    mutable Vector3 m_WorldPosition;
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldScale;
    mutable bool m_WorldStale = true;  // the world position is out of date
    mutable bool m_FrameStale = true;  // the world rotation and scale too (implies m_WorldStale)
};

}  // namespace engine
