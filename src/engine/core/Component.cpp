/*
 * Routes a component's enable switch and routines to the Scene through m_GameObject. That pointer
 * is null until GameObject::Attach sets it, so a component's constructor may call only SetEnabled
 * and IsActiveAndEnabled from here.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
Scene& Component::GetScene() const { return m_GameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroyed && m_GameObject != nullptr && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // With m_Awoken unset only the flag changes, and the scene gets no enable or disable call.
    if (m_GameObject == nullptr || !m_Awoken) return;
    if (enabled && m_GameObject->ActiveInHierarchy())
        GetScene().EnableComponent(*this);
    else if (!enabled)
        GetScene().DisableComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine) { return GetScene().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { GetScene().StopRoutine(id); }
void Component::StopAllCoroutines() { GetScene().StopRoutinesOf(*this); }

}  // namespace engine
