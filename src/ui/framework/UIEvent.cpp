/*
 * Passes pointer events on one object to any number of code listeners, with one list per event
 * kind. AddListener finds or makes the object's hub, records it in the class-wide map and appends
 * to the list that ListOf picks; RemoveListener reaches the hub through that map. When an event
 * arrives, the override runs the EventTrigger handler first and then Call runs the matching list.
 * The map holds plain pointers, so OnDestroy has to take a hub's entries out.
 */
#include "ui/framework/UIEvent.h"

#include "engine/core/GameObject.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

using engine::EventTriggerType;
using engine::PointerEventData;

// A hub fetched here is not entered in m_UIEvents; RemoveListener finds nothing for the object
// until AddListener has been called for it.
UIEvent* UIEvent::Get(engine::GameObject& go) {
    if (UIEvent* hub = go.GetComponent<UIEvent>()) return hub;
    return go.AddComponent<UIEvent>();
}

void UIEvent::AddListener(engine::GameObject& go, EventTriggerType type, const Callback& callback) {
    UIEvent* hub = nullptr;
    if (auto it = m_UIEvents.find(&go); it != m_UIEvents.end()) {
        hub = it->second;
    } else {
        hub = Get(go);
        m_UIEvents[&go] = hub;
    }
    if (std::vector<Callback>* list = hub->ListOf(type)) list->push_back(callback);
}

void UIEvent::RemoveListener(engine::GameObject& go, EventTriggerType type, const Callback& callback) {
    auto it = m_UIEvents.find(&go);
    if (it == m_UIEvents.end()) return;
    std::vector<Callback>* list = it->second->ListOf(type);
    if (list == nullptr) return;
    // Searched from the back so that the newest of equal entries goes. std::next(e).base() is the
    // forward iterator to the element e stands on: for [A, B, A] and callback A it is begin() + 2,
    // leaving [A, B].
    for (auto e = list->rbegin(); e != list->rend(); ++e)
        if (*e == callback) {
            list->erase(std::next(e).base());
            return;
        }
}

std::vector<UIEvent::Callback>* UIEvent::ListOf(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            return &OnPointerEnterNotify;
        case EventTriggerType::PointerExit:
            return &OnPointerExitNotify;
        case EventTriggerType::PointerDown:
            return &OnPointerDownNotify;
        case EventTriggerType::PointerUp:
            return &OnPointerUpNotify;
        case EventTriggerType::PointerClick:
            return &OnPointerClickrNotify;
        case EventTriggerType::Drag:
            return &OnDragNotify;
        case EventTriggerType::BeginDrag:
            return &OnBeginDragNotify;
        case EventTriggerType::EndDrag:
            return &OnEndDragNotify;
        default:
            return nullptr;
    }
}

void UIEvent::Call(const std::vector<Callback>& list, PointerEventData& data) {
    if (list.empty()) return;
    // A listener removed during the loop still gets this event, and one added waits for the next.
    const std::vector<Callback> snapshot = list;
    for (const Callback& c : snapshot) c(data);
}

void UIEvent::OnPointerEnter(PointerEventData& data) {
    EventTrigger::OnPointerEnter(data);
    Call(OnPointerEnterNotify, data);
}
void UIEvent::OnPointerExit(PointerEventData& data) {
    EventTrigger::OnPointerExit(data);
    Call(OnPointerExitNotify, data);
}
void UIEvent::OnPointerClick(PointerEventData& data) {
    EventTrigger::OnPointerClick(data);
    Call(OnPointerClickrNotify, data);
}
void UIEvent::OnPointerDown(PointerEventData& data) {
    EventTrigger::OnPointerDown(data);
    Call(OnPointerDownNotify, data);
}
void UIEvent::OnPointerUp(PointerEventData& data) {
    EventTrigger::OnPointerUp(data);
    Call(OnPointerUpNotify, data);
}
void UIEvent::OnBeginDrag(PointerEventData& data) {
    EventTrigger::OnBeginDrag(data);
    Call(OnBeginDragNotify, data);
}
void UIEvent::OnDrag(PointerEventData& data) {
    EventTrigger::OnDrag(data);
    Call(OnDragNotify, data);
}
void UIEvent::OnEndDrag(PointerEventData& data) {
    EventTrigger::OnEndDrag(data);
    Call(OnEndDragNotify, data);
}

engine::UiLayoutLoader::ComponentReader UIEvent::LayoutReader() {
    return UIWidgetLayout<UIEvent>().Reader();
}

void UIEvent::OnDestroy() {
    // erase returns the following iterator, so the walk goes on without touching the erased one.
    for (auto it = m_UIEvents.begin(); it != m_UIEvents.end();)
        it = it->second == this ? m_UIEvents.erase(it) : std::next(it);
    EventTrigger::OnDestroy();
}

}  // namespace CarGame
