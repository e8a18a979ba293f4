/*
 * Clicks a button by pressing and releasing at the centre of its screen rectangle, and reports why
 * when that cannot work. ClickByName resolves the name and hands over to Click, which presses only
 * after CanClick agrees. CanClick runs its cheap state and geometry checks before the hit test, so
 * the message names the first obstacle found. Nothing is kept between calls.
 */
#include "engine/ui/UiAutomation.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {

// The log text is built before message is moved into the result; the other order could log an
// emptied string.
UiAutomation::ClickResult Fail(std::string message) {
    Log(LogLevel::Warning, "ClickByName: " + message);
    return {false, std::move(message)};
}

// Stays silent so that CanClick can be asked repeatedly; Click passes the refusal's text to Fail,
// which logs it once.
UiAutomation::ClickResult Refuse(std::string message) {
    return {false, std::move(message)};
}

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

}  // namespace

Button* UiAutomation::FindButton(Scene& scene, std::string_view name) {
    for (auto& o : scene.GetObjects())
        if (!o->IsDestroyed() && o->GetName() == name && o->ActiveInHierarchy())
            if (auto* b = o->GetComponent<Button>()) return b;
    return nullptr;
}

UiAutomation::ClickResult UiAutomation::ClickByName(Scene& scene, std::string_view name) {
    Button* button = FindButton(scene, name);
    if (button == nullptr) {
        // FindButton has already ruled out active objects, so a match here can only be an inactive
        // one.
        for (auto& o : scene.GetObjects())
            if (!o->IsDestroyed() && o->GetName() == name && o->GetComponent<Button>() != nullptr)
                return Fail("button " + Quoted(name) + " is inactive");
        return Fail("no button named " + Quoted(name));
    }
    return Click(scene, *button);
}

UiAutomation::ClickResult UiAutomation::CanClick(Scene& scene, Button& button) {
    GameObject* target = &button.GetGameObject();
    const std::string& name = target->GetName();
    if (!target->ActiveInHierarchy()) return Refuse("button " + Quoted(name) + " is inactive");
    if (!button.IsEnabled()) return Refuse("button " + Quoted(name) + " is disabled");
    if (!button.IsInteractable()) return Refuse("button " + Quoted(name) + " is not interactable");

    Rect rect = RectTransform::GetScreenRectOf(*target);
    if (rect.IsEmpty()) return Refuse("button " + Quoted(name) + " is hidden: its screen rectangle is empty");
    Vector2 centre = rect.Center();
    Screen& screen = scene.GetScreen();
    // Only the centre counts, and the edges are allowed: a button spanning x -40 to 100 has its
    // centre at 30 and passes, one spanning -100 to 40 has it at -30 and is refused.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(screen.GetWidth()) ||
        centre.y > static_cast<float>(screen.GetHeight()))
        return Refuse("button " + Quoted(name) + " is off screen");
    // The hit test skips clipped graphics too, but checking here lets the message name the mask.
    // The walk starts at the button's own object.
    for (const Transform* t = &target->GetTransform(); t != nullptr; t = t->GetParent()) {
        const auto* mask = t->GetGameObject().GetComponent<RectMask2D>();
        if (mask != nullptr && mask->IsEnabled() && !mask->GetClipRect().Contains(centre))
            return Refuse("button " + Quoted(name) + " is clipped out of view by " +
                        Quoted(t->GetGameObject().GetName()));
    }

    RaycastResult hit = UiRaycaster::Raycast(scene, centre);
    if (!hit.IsValid())
        return Refuse("nothing takes pointer events at the centre of " + Quoted(name) +
                    " (no raycast target there, or raycasts are blocked)");
    // The topmost graphic may belong to another object, such as a label on the button, so the
    // click handler found for it is compared, not the hit object.
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    if (handler != target)
        return Refuse("button " + Quoted(name) + " is covered by " + Quoted(hit.gameObject->GetName()));
    return {true, {}};
}

UiAutomation::ClickResult UiAutomation::Click(Scene& scene, Button& button) {
    if (ClickResult reachable = CanClick(scene, button); !reachable) return Fail(std::move(reachable.message));
    GameObject* target = &button.GetGameObject();
    const std::string& name = target->GetName();
    const Vector2 centre = RectTransform::GetScreenRectOf(*target).Center();
    // Declared outside the branch so that a private EventSystem lives through both the press and
    // the release.
    std::unique_ptr<EventSystem> own;
    EventSystem* events = scene.GetService<EventSystem>();
    if (events == nullptr) {
        own = std::make_unique<EventSystem>(scene);
        events = own.get();
    }
    events->PointerDown(centre, kPointerId);
    GameObject* clicked = events->PointerUp(centre, kPointerId);
    if (clicked != target) return Fail("the press on " + Quoted(name) + " did not end in a click");
    return {true, {}};
}

}  // namespace engine
