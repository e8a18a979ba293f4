/*
 * Routes each press, move and release through one sequence: find the pointer's state, drop
 * references to destroyed objects, hit-test the point, send exit and enter, then deliver down,
 * drag, up or click. A PointerEventData per pointer id carries the pressed, dragged and hovered
 * objects from one call to the next. Those are plain pointers and a handler may destroy what they
 * point to, so Sanitize clears dead ones between steps and local copies are tested with Alive. The
 * selection is one for all pointers, and a press changes it before its down event goes out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {

GameObject* ParentOf(GameObject* o) {
    Transform* p = o->GetTransform().GetParent();
    return p ? &p->GetGameObject() : nullptr;
}

// The nearest object both are under (either may be the other), or null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (GameObject* t = a; t != nullptr; t = ParentOf(t))
        if (b->GetTransform().IsChildOf(t->GetTransform())) return t;
    return nullptr;
}

// From the object up to (not including) stop.
std::vector<GameObject*> ChainUpTo(GameObject* from, GameObject* stop) {
    // Collected in full before the caller runs a handler, so destroying or reparenting objects
    // cannot disturb the walk up the parents; callers test each entry with Alive.
    std::vector<GameObject*> chain;
    for (GameObject* t = from; t != nullptr && t != stop; t = ParentOf(t)) chain.push_back(t);
    return chain;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : m_Scene(&scene) {
    for (int id = 0; id < kPreparedFingers; ++id) Pointer(id);
}

EventSystem::PointerState& EventSystem::Pointer(int pointerId) {
    // Creates the state on first use. Adding to a std::map leaves references to other entries
    // valid, so a handler may introduce a new pointer id during a call.
    PointerState& s = m_Pointers[pointerId];
    s.data.pointerId = pointerId;
    return s;
}

bool EventSystem::Alive(const GameObject* object) const {
    return ExecuteEvents::IsAlive(*m_Scene, object);
}

void EventSystem::Sanitize(PointerEventData& p) const {
    auto check = [this](GameObject*& o) {
        if (o != nullptr && !Alive(o)) o = nullptr;
    };
    check(p.pointerEnter);
    check(p.pointerPress);
    check(p.rawPointerPress);
    check(p.pointerDrag);
    if (!Alive(p.pointerCurrentRaycast.gameObject)) p.pointerCurrentRaycast = {};
    if (!Alive(p.pointerPressRaycast.gameObject)) p.pointerPressRaycast = {};
    p.hovered.erase(
        std::remove_if(p.hovered.begin(), p.hovered.end(), [this](GameObject* o) { return !Alive(o); }),
        p.hovered.end());
}

void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* target) {
    if (target == nullptr || p.pointerEnter == nullptr) {
        std::vector<GameObject*> hovered;
        // Swapped out first, so the loop walks its own list even if an exit handler causes
        // p.hovered to change.
        hovered.swap(p.hovered);
        for (GameObject* h : hovered)
            if (Alive(h))
                ExecuteEvents::Execute<IPointerExitHandler>(h, p, &IPointerExitHandler::OnPointerExit);
        p.pointerEnter = nullptr;
        if (target == nullptr || !Alive(target)) return;
    }
    if (p.pointerEnter == target) return;

    // Going from panel/button/label to panel/icon, the common root is panel: label then button get
    // exit, icon gets enter, and panel hears nothing. With no common root both chains run to the
    // top of the hierarchy.
    GameObject* common = CommonRoot(p.pointerEnter, target);
    if (p.pointerEnter != nullptr) {
        for (GameObject* o : ChainUpTo(p.pointerEnter, common)) {
            if (!Alive(o)) continue;
            ExecuteEvents::Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
            p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), o), p.hovered.end());
        }
    }
    // An exit handler may have destroyed the target. Shared ancestors stay in hovered, and the
    // next call, finding pointerEnter null, sends them their exit.
    if (!Alive(target)) {
        p.pointerEnter = nullptr;
        return;
    }
    p.pointerEnter = target;
    for (GameObject* o : ChainUpTo(target, common)) {
        if (!Alive(o)) continue;
        p.hovered.push_back(o);
        ExecuteEvents::Execute<IPointerEnterHandler>(o, p, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::MoveTo(PointerState& s, Vector2 screenPoint) {
    PointerEventData& p = s.data;
    // The first event has no earlier position, so its delta is zero; later, moving from (10, 10)
    // to (14, 13) gives (4, 3).
    p.delta = s.positioned ? screenPoint - p.position : Vector2{};
    p.position = screenPoint;
    s.positioned = true;
    p.pointerCurrentRaycast = UiRaycaster::Raycast(*m_Scene, screenPoint);
    HandleEnterExit(p, p.pointerCurrentRaycast.gameObject);
    Sanitize(p);
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.pressed || p.pointerDrag == nullptr || p.delta == Vector2{}) return;
    if (!p.dragging) {
        // Measured straight from the press point, not summed over moves. With a threshold of 10
        // and a press at (100, 100), (106, 107) is about 9.2 away and waits, while (106, 108) is
        // exactly 10 and begins the drag.
        float moved = (p.position - p.pressPosition).Magnitude();
        if (p.useDragThreshold && moved < static_cast<float>(m_DragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag, p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
        Sanitize(p);
    }
    // A drag carries the press away from a different pressed object: it is released
    // and can no longer be clicked.
    if (p.pointerPress != p.pointerDrag) {
        // The fields are cleared before the up handler runs, so Release later finds no pressed
        // object and sends no second up.
        GameObject* press = p.pointerPress;
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        if (press != nullptr)
            ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        Sanitize(p);
    }
    if (p.pointerDrag != nullptr)
        ExecuteEvents::Execute<IDragHandler>(p.pointerDrag, p, &IDragHandler::OnDrag);
    Sanitize(p);
}

GameObject* EventSystem::Release(PointerEventData& p, bool allowClick) {
    GameObject* clicked = nullptr;
    if (p.pressed) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress, p, &IPointerUpHandler::OnPointerUp);
        Sanitize(p);
        // Compares handlers rather than the graphics hit: a press on a button's label and a
        // release on its icon both resolve to the button and click it.
        GameObject* clickHandler =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject);
        if (allowClick && p.eligibleForClick && p.pointerPress != nullptr && p.pointerPress == clickHandler) {
            // Kept apart from p.pointerPress, which Sanitize clears if the click destroys the
            // object.
            clicked = p.pointerPress;
            ExecuteEvents::Execute<IPointerClickHandler>(clicked, p, &IPointerClickHandler::OnPointerClick);
            Sanitize(p);
        }
        if (p.dragging && p.pointerDrag != nullptr)
            ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag, p, &IEndDragHandler::OnEndDrag);
        p.pressed = false;
        p.eligibleForClick = false;
        p.dragging = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        p.pointerDrag = nullptr;
        Sanitize(p);
    }
    // Runs for an unpressed pointer too, so cancelling one that only hovers still sends its exits.
    HandleEnterExit(p, nullptr);
    return clicked;
}

GameObject* EventSystem::PointerDown(Vector2 screenPoint, int pointerId) {
    PointerState& s = Pointer(pointerId);
    PointerEventData& p = s.data;
    Sanitize(p);
    if (p.pressed) Release(p, false);
    MoveTo(s, screenPoint);

    p.pressed = true;
    p.eligibleForClick = true;
    p.dragging = false;
    // Restored before the handlers run, so one that clears it affects this press only.
    p.useDragThreshold = true;
    // MoveTo measured the jump from where the pointer was last seen, which is not drag movement.
    p.delta = {};
    p.pressPosition = screenPoint;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    GameObject* over = p.pointerCurrentRaycast.gameObject;
    // With no select handler under the pointer this is null, and the press clears the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != GetSelectedGameObject()) {
        ChangeSelection(selectable, p);
        Sanitize(p);
        // Sanitize covers only the fields of p, so this local copy needs its own check.
        if (!Alive(over)) over = nullptr;
    }
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p, &IPointerDownHandler::OnPointerDown);
    Sanitize(p);
    if (!Alive(over)) over = nullptr;
    if (!Alive(pressed)) pressed = nullptr;
    // Reached when no down handler was found or its object was destroyed while handling the event.
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    // May differ from the pressed object, such as a scrolling area around a button; ProcessDrag
    // then takes the press away from the button once the drag begins.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (p.pointerDrag != nullptr) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            p.pointerDrag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        Sanitize(p);
    }
    return p.pointerPress;
}

void EventSystem::PointerMove(Vector2 screenPoint, int pointerId) {
    PointerState& s = Pointer(pointerId);
    Sanitize(s.data);
    MoveTo(s, screenPoint);
    ProcessDrag(s.data);
}

GameObject* EventSystem::PointerUp(Vector2 screenPoint, int pointerId) {
    PointerState& s = Pointer(pointerId);
    Sanitize(s.data);
    // The last stretch of movement counts before the release: a jump past the threshold can begin
    // and end a drag within this call, and the click test uses the hit at this point.
    MoveTo(s, screenPoint);
    ProcessDrag(s.data);
    return Release(s.data, true);
}

void EventSystem::CancelPointer(int pointerId) {
    auto it = m_Pointers.find(pointerId);
    if (it == m_Pointers.end()) return;
    // No hit test here; a pressed object still gets its up and a running drag its end, so handlers
    // can put their state back.
    Sanitize(it->second.data);
    Release(it->second.data, false);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& [id, s] : m_Pointers)
        if ((pointerId == kAnyPointer || id == pointerId) && Alive(s.data.pointerEnter)) return true;
    return false;
}

bool EventSystem::WasOverUiAtLastEvent(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    // Release clears pointerEnter but keeps this hit, so the answer still holds after the finger
    // has lifted, when IsPointerOverGameObject no longer counts it.
    return it != m_Pointers.end() && it->second.positioned &&
           Alive(it->second.data.pointerCurrentRaycast.gameObject);
}

bool EventSystem::IsPointOverUi(Vector2 screenPoint) const {
    return UiRaycaster::Raycast(*m_Scene, screenPoint).IsValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    return it == m_Pointers.end() ? nullptr : &it->second.data;
}

GameObject* EventSystem::GetSelectedGameObject() const {
    return Alive(m_Selected) ? m_Selected : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // No pointer caused this change, so the handlers receive default event data.
    PointerEventData blank;
    ChangeSelection(selected, blank);
}

void EventSystem::ChangeSelection(GameObject* selected, PointerEventData& data) {
    if (m_SelectionGuard) {
        Log(LogLevel::Warning,
            "EventSystem: selection changed from inside a select or deselect handler; ignored");
        return;
    }
    // A destroyed selection reads as null here and gets no deselect.
    GameObject* old = GetSelectedGameObject();
    if (selected != nullptr && !Alive(selected)) selected = nullptr;
    if (old == selected) return;
    m_SelectionGuard = true;
    // Stored before either handler runs, so a deselect handler asking for the selection already
    // sees the new object.
    m_Selected = selected;
    if (old != nullptr) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    // The deselect handler may have destroyed the new object.
    if (selected != nullptr && Alive(selected))
        ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
    m_SelectionGuard = false;
}

}  // namespace engine
