/*
 * Keeps a tree of transforms in which local values are the source and world values a cache,
 * rebuilt on demand from the topmost stale ancestor down. World setters convert into the parent's
 * space and store the result through the local setters. Two flags tell a full change from a mere
 * move, which spares recomputing rotation and scale.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// An axis with zero scale cannot be inverted, so it yields 0 instead of infinity or NaN.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before relinking; afterwards these would be worked out from the new parent.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();
    if (m_Parent != nullptr) m_Parent->DetachChild(this);
    m_Parent = parent;
    Changed();
    if (parent != nullptr) parent->m_Children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Per axis: world scale 6 under a parent scale of 2 becomes local 3.
        SetLocalScale(parent ? SafeDivide(worldScale, parent->GetLossyScale()) : worldScale);
    }
    m_GameObject->OnParentChanged();
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it != m_Children.end()) m_Children.erase(it);
}

int Transform::GetSiblingIndex() const {
    if (m_Parent == nullptr) return 0;
    auto& c = m_Parent->m_Children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (m_Parent == nullptr) return;
    auto& c = m_Parent->m_Children;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end()) return;
    c.erase(it);
    // The index counts positions after removal: moving A in A, B, C to index 2 gives B, C, A.
    const int last = static_cast<int>(c.size());
    index = index < 0 ? 0 : (index > last ? last : index);
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_Parent != nullptr) SetSiblingIndex(m_Parent->GetChildCount());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::MarkStale() {
    m_FrameStale = true;
    m_WorldStale = true;
    // A stale child's descendants are already stale, because Refresh never cleans a node before
    // its ancestors, so the walk can stop there.
    for (Transform* child : m_Children)
        if (!child->m_FrameStale) child->MarkStale();
}

// For position changes only: descendants' world positions shift, but their cached rotation and
// scale stay valid.
void Transform::MarkMoved() {
    m_WorldStale = true;
    for (Transform* child : m_Children)
        if (!child->m_WorldStale) child->MarkMoved();
}

void Transform::Refresh() const {
    if (!m_WorldStale) return;
    if (m_Parent != nullptr) {
        // The parent comes first, as its cached rotation and scale are read directly below.
        m_Parent->Refresh();
        m_WorldPosition = m_Parent->TransformPoint(m_LocalPosition);
        if (m_FrameStale) {
            m_WorldRotation = (m_Parent->m_WorldRotation * m_LocalRotation).Normalized();
            m_WorldScale = Vector3::Scale(m_Parent->m_WorldScale, m_LocalScale);
        }
    } else {
        m_WorldPosition = m_LocalPosition;
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    }
    m_WorldStale = false;
    m_FrameStale = false;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    // Inverse only negates the vector part, which is right for unit quaternions; normalizing keeps
    // rounding drift from building up.
    SetLocalRotation(m_Parent ? (m_Parent->GetRotation().Inverse() * world).Normalized() : world);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Refresh();
    return m_WorldPosition + m_WorldRotation * Vector3::Scale(m_WorldScale, local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 rel = world - GetPosition();
    // Undoes TransformPoint in reverse order: offset, rotation, then scale.
    return SafeDivide(GetRotation().Inverse() * rel, GetLossyScale());
}

}  // namespace engine
