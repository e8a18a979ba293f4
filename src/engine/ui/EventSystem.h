// Turns pointer presses, moves and releases into UI events: hit testing through
// UiRaycaster, then enter/exit, down, up, click and drag delivered to the handlers found
// on the hit object or its ancestors. The input module feeds it; tests and automation
// call the same three entry points with screen points of their own.
//
// Points are screen pixels with the origin at the bottom-left (UiRaycaster::FromTopLeft
// converts window coordinates). Each pointer id (a finger, the mouse) is tracked apart.
// A release ends the pointer as a lifted finger does: everything it hovered gets exit.
//
// The host owns the event system and registers it as a scene service
// (scene.SetService<EventSystem>(&eventSystem)); it must not outlive the scene.
#pragma once

#include <map>

#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Scene;

class EventSystem {
public:
    static constexpr int kAnyPointer = -1;
    static constexpr int kDefaultDragThreshold = 10;

    // Fingers with ids below this have their state from the start, so a touch in the
    // middle of a run (the first press of a finger) allocates nothing.
    static constexpr int kPreparedFingers = 10;

    explicit EventSystem(Scene& scene);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    Scene& GetScene() const { return *m_Scene; }
    // Gives a pointer its state now, so that its first press later (in the middle of a
    // run) allocates nothing; for pointers beyond the prepared fingers.
    void PreparePointer(int pointerId) { Pointer(pointerId); }
    // Pixels a press must travel before it turns into a drag (and can no longer click).
    int GetDragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(int pixels) { m_DragThreshold = pixels < 0 ? 0 : pixels; }

    // Presses at the point: enter, then down on the nearest down handler. Returns the
    // object that took the press (the down handler, else the click handler), or null.
    // A second press of a pressed pointer first releases it without a click.
    GameObject* PointerDown(Vector2 screenPoint, int pointerId = 0);
    // Moves the pointer: enter/exit, and while pressed, begin-drag once past the
    // threshold and drag on every move after.
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    // Moves to the point, then releases: up on the pressed object, click when the
    // release lands over the same click handler and no drag carried the press away, end
    // drag, exit. Returns the object clicked, or null. A click handler may have destroyed
    // that object: compare the pointer, check ExecuteEvents::IsAlive before using it.
    GameObject* PointerUp(Vector2 screenPoint, int pointerId = 0);
    // Ends a pointer without a click (a touch the system took away, focus lost).
    void CancelPointer(int pointerId);

    // Whether that pointer (or any, with kAnyPointer) is over a UI graphic now.
    bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;
    // Whether the pointer's last press, move or release found a UI graphic under it (one
    // still alive); false for a pointer never seen. No hit test of its own.
    bool WasOverUiAtLastEvent(int pointerId) const;
    // Whether a UI graphic takes pointer events at the point.
    bool IsPointOverUi(Vector2 screenPoint) const;
    // The pointer's last state, or null for an id never seen.
    const PointerEventData* GetPointerData(int pointerId) const;

    // The selected object, where keyboard input goes (a focused input field), or null.
    // Every press selects the nearest ISelectHandler under the pointer, or nothing.
    GameObject* GetSelectedGameObject() const;
    // Deselect on the old object, then select on the new one; a change asked for from
    // inside one of those handlers is refused (logged).
    void SetSelectedGameObject(GameObject* selected);

private:
    struct PointerState {
        PointerEventData data;
        bool positioned = false;  // a first event has placed the pointer
    };

    PointerState& Pointer(int pointerId);
    bool Alive(const GameObject* object) const;
    void Sanitize(PointerEventData& p) const;
    void MoveTo(PointerState& s, Vector2 screenPoint);
    void ProcessDrag(PointerEventData& p);
    void HandleEnterExit(PointerEventData& p, GameObject* target);
    GameObject* Release(PointerEventData& p, bool allowClick);
    void ChangeSelection(GameObject* selected, PointerEventData& data);

    Scene* m_Scene;
    int m_DragThreshold = kDefaultDragThreshold;
    GameObject* m_Selected = nullptr;
    bool m_SelectionGuard = false;
    // Never erased, so a handler that feeds the event system again cannot pull a
    // pointer's state out from under the call in progress.
    std::map<int, PointerState> m_Pointers;
};

}  // namespace engine
