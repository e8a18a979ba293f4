// Receives every pointer event and passes each to the callbacks registered for its kind,
// so code can attach click, press and drag handlers to any object. Subclasses that
// override a handler call the base to keep the registered callbacks running.
//
// Because it handles every kind, a trigger also catches drags (and clicks) that would
// otherwise reach an ancestor.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Every event kind a trigger entry can name; the pointer ones are delivered.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };

    std::vector<Entry> triggers;

    // Adds a callback to the entry for that kind (made when missing).
    void AddTrigger(EventTriggerType type, std::function<void(PointerEventData&)> callback);

    void OnPointerEnter(PointerEventData& data) override { Execute(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Execute(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Execute(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Execute(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Execute(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Execute(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Execute(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Execute(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Execute(EventTriggerType::EndDrag, data); }

protected:
    // Runs the callbacks of every entry of that kind, in entry order.
    void Execute(EventTriggerType type, PointerEventData& data);
};

}  // namespace engine
