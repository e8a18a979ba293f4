// A per-object pointer-event hub: screens attach click, press and drag handlers to any
// object in code, and remove them again by naming the same method. Triggers set in a
// layout keep working beside the code listeners.
#pragma once

#include <map>
#include <vector>

#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/Action.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace CarGame {

class UIEvent : public engine::EventTrigger {
public:
    using Callback = Action<engine::PointerEventData&>;

    std::vector<Callback> OnPointerEnterNotify;
    std::vector<Callback> OnPointerExitNotify;
    std::vector<Callback> OnPointerClickrNotify;
    std::vector<Callback> OnPointerDownNotify;
    std::vector<Callback> OnPointerUpNotify;
    std::vector<Callback> OnBeginDragNotify;
    std::vector<Callback> OnDragNotify;
    std::vector<Callback> OnEndDragNotify;

    // The object's hub, added when missing.
    static UIEvent* Get(engine::GameObject& go);
    // Appends callback to the list of that kind; kinds other than the eight pointer ones
    // are ignored.
    static void AddListener(engine::GameObject& go, engine::EventTriggerType type, const Callback& callback);
    // Removes the last entry equal to callback from the list of that kind; nothing when
    // the object never got a listener or the callback is not there.
    static void RemoveListener(engine::GameObject& go, engine::EventTriggerType type,
                               const Callback& callback);

    // Reads the hub from a layout ("UIEvent", no fields): listeners are added in code.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

    // The hubs that got a listener through AddListener, by object.
    static const std::map<const engine::GameObject*, UIEvent*>& Hubs() { return m_UIEvents; }

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    // A destroyed object's address may be reused, so its entry goes with it.
    void OnDestroy() override;

private:
    // The list of that kind, or null for a kind without one.
    std::vector<Callback>* ListOf(engine::EventTriggerType type);
    // Calls a copy, so a listener may add or remove listeners of the same kind.
    static void Call(const std::vector<Callback>& list, engine::PointerEventData& data);

    static inline std::map<const engine::GameObject*, UIEvent*> m_UIEvents;
};

}  // namespace CarGame
