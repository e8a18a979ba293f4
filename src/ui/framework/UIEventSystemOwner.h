// Keeps the scene's UI event system alive with the UI root and registers it as the
// scene's EventSystem service, so touches fed by the host reach the panels.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class EventSystem;
class Scene;
}  // namespace engine

namespace CarGame {

class UIEventSystemOwner : public engine::Component {
public:
    UIEventSystemOwner();
    ~UIEventSystemOwner() override;

    // Makes the event system of scene and registers it (replacing any earlier one).
    engine::EventSystem& Install(engine::Scene& scene);
    engine::EventSystem* GetEventSystem() const { return m_EventSystem.get(); }

protected:
    // Unregisters it while it is still the registered one.
    void OnDestroy() override;

private:
    std::unique_ptr<engine::EventSystem> m_EventSystem;
};

}  // namespace CarGame
