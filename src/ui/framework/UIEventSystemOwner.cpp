/*
 * Owns one event system and publishes it as a scene service from Install until OnDestroy.
 */
#include "ui/framework/UIEventSystemOwner.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"

namespace CarGame {

// Defaulted here, where EventSystem is a complete type, as the unique_ptr's deleter needs.
UIEventSystemOwner::UIEventSystemOwner() = default;
UIEventSystemOwner::~UIEventSystemOwner() = default;

engine::EventSystem& UIEventSystemOwner::Install(engine::Scene& scene) {
    if (m_EventSystem == nullptr) m_EventSystem = std::make_unique<engine::EventSystem>(scene);
    scene.SetService<engine::EventSystem>(m_EventSystem.get());
    return *m_EventSystem;
}

// Clears the service only; the unique_ptr frees the object later.
void UIEventSystemOwner::OnDestroy() {
    if (m_EventSystem == nullptr) return;
    engine::Scene& scene = m_EventSystem->GetScene();
    if (scene.GetService<engine::EventSystem>() == m_EventSystem.get())
        scene.SetService<engine::EventSystem>(nullptr);
}

}  // namespace CarGame
