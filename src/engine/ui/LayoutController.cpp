/*
 * Gathers layout changes into a mark on the layout root's first active controller, which may be a
 * different one from the caller, and rebuilds from that controller's LateUpdate.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutController::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(GetGameObject());
}

void LayoutController::OnEnable() {
    SetDirty();
}

void LayoutController::OnDisable() {
    // The parent's layout loses or changes this member.
    LayoutRebuilder::MarkLayoutForRebuild(GetGameObject());
}

void LayoutController::LateUpdate() {
    // SetDirty may mark a controller further up, so m_Dirty is tested again.
    if (!m_Dirty && NeedsLayout()) SetDirty();
    if (m_Dirty) LayoutRebuilder::Rebuild(GetGameObject());
}

}  // namespace engine
