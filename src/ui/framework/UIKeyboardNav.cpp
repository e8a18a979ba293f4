/*
 * Turns key presses into button clicks, focus moves and list scrolling, and draws a ring round the
 * focused button. LateUpdate drives it: it drops a focus that can't be pressed, handles the focus,
 * confirm, back and scroll keys in that order, and ends with UpdateRing. FocusOrder, PressFirst
 * and VisibleList search the scene's objects afresh at each call, so the state kept between frames
 * is m_Focused and the ring. Without Build there is no ring, but the keys still work.
 */
#include "ui/framework/UIKeyboardNav.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRaycaster.h"
#include "ui/framework/KeyBindings.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOverlayCanvas.h"
#include "ui/framework/UISceneBuilder.h"
#include "ui/widgets/ButtonTransition.h"

namespace CarGame {

namespace {

// Order is priority: PressFirst tries every object of one name before the next name.
constexpr std::array<std::string_view, 7> kMainButtons = {
    "GuidePlayBtn", "GuideStartBtn", "ReadyStartBtn", "PauseContinueBtn", "ReviveBtn", "NextBtn",
    "CalibrationTapBtn",
};

constexpr std::array<std::string_view, 12> kBackButtons = {
    "PauseBtn",     "PauseContinueBtn", "StoreCloseBtn",    "RatingCloseBtn", "CalibrationCloseBtn",
    "DebugBackBtn", "AboutBackBtn",     "CloseSearchBtn",   "BackBtn",
    "BackHomeBtn",  "NoThanksBtn",      "HomeMusicListBtn",
};

constexpr float kPlaneDistance = 3.0f;  // nearer the camera than the panels and the notice
const engine::Color kRingColor{1.0f, 0.85f, 0.2f, 1.0f};
// A row edge this close to the scroll position, in list units, counts as reached.
constexpr float kEdgeSlack = 0.5f;

}  // namespace

std::span<const std::string_view> UIKeyboardNav::MainButtons() {
    return kMainButtons;
}

std::span<const std::string_view> UIKeyboardNav::BackButtons() {
    return kBackButtons;
}

void UIKeyboardNav::Build() {
    engine::GameObject& self = GetGameObject();
    const int layer = UISceneBuilder::kUI2DLayer;
    // Canvas units are screen pixels, so the ring is placed where the button is drawn.
    UIOverlayCanvas::Make(self, kSortingOrder, kPlaneDistance);

    engine::GameObject* ring = GetScene().CreateGameObject("FocusRing", &self.GetTransform());
    ring->SetLayer(layer);
    m_Ring = ring->AddComponent<engine::RectTransform>();
    // Anchored and pivoted at the canvas's lower left corner, so UpdateRing can write a screen
    // rectangle's x and y straight into anchoredPosition.
    m_Ring->anchorMin = m_Ring->anchorMax = {0.0f, 0.0f};
    m_Ring->pivot = {0.0f, 0.0f};
    // Four bars along the ring's edges: (anchorMin, anchorMax, size across the edge).
    struct Bar {
        engine::Vector2 min, max, size;
    };
    for (const Bar& bar : {Bar{{0, 0}, {1, 0}, {0, kRingWidth}}, Bar{{0, 1}, {1, 1}, {0, kRingWidth}},
                           Bar{{0, 0}, {0, 1}, {kRingWidth, 0}}, Bar{{1, 0}, {1, 1}, {kRingWidth, 0}}}) {
        engine::GameObject* edge = GetScene().CreateGameObject("FocusRingEdge", &ring->GetTransform());
        edge->SetLayer(layer);
        auto* rect = edge->AddComponent<engine::RectTransform>();
        rect->anchorMin = bar.min;
        rect->anchorMax = bar.max;
        // The pivot equals the lower anchor, which turns each bar inward: the top bar (pivot y 1)
        // hangs down from the upper edge and the right bar (pivot x 1) reaches left. A size of 0
        // along an edge keeps the bar as long as that edge.
        rect->pivot = {bar.min.x, bar.min.y};
        rect->sizeDelta = bar.size;
        auto* image = edge->AddComponent<engine::Image>();
        image->color = kRingColor;
        // The bars must not take presses, or they could cover neighbouring buttons.
        image->raycastTarget = false;
    }
    ring->SetActive(false);
}

engine::Button* UIKeyboardNav::GetFocused() const {
    // The object may have been destroyed since it was focused, so IsAlive comes before the pointer
    // is followed.
    if (m_Focused == nullptr || !engine::ExecuteEvents::IsAlive(GetScene(), m_Focused)) return nullptr;
    return m_Focused->GetComponent<engine::Button>();
}

// A tab counts as current while its m_SelectedRect is scaled above 0 in x. PressFirst skips such a
// button, so Back moves on rather than pressing the tab that is already open; a button without
// ButtonTransition or m_SelectedRect is not treated as a tab.
bool UIKeyboardNav::IsCurrentTab(const engine::Button& button) const {
    const auto* tab = button.GetGameObject().GetComponent<ButtonTransition>();
    return tab != nullptr && tab->m_SelectedRect != nullptr &&
           tab->m_SelectedRect->GetTransform().GetLocalScale().x > 0.0f;
}

void UIKeyboardNav::PressFirst(std::span<const std::string_view> names) {
    engine::Scene& scene = GetScene();
    for (std::string_view name : names) {
        // Several objects may share a name (the ready screen's and the settlement's home
        // buttons): the first that a player could press now.
        for (const auto& object : scene.GetObjects()) {
            if (object->IsDestroyed() || object->GetName() != name || !object->ActiveInHierarchy()) continue;
            auto* button = object->GetComponent<engine::Button>();
            if (button == nullptr || IsCurrentTab(*button) ||
                !engine::UiAutomation::IsClickable(scene, *button))
                continue;
            // At most one button is pressed per call. Returning at once also ends the loop over
            // the scene's objects, which a click handler may change.
            engine::UiAutomation::Click(scene, *button);
            return;
        }
    }
}

// Built anew on each call from the buttons that pass IsClickable at that moment, so the result is
// for immediate use; MoveFocus keeps the object, not the Button.
std::vector<engine::Button*> UIKeyboardNav::FocusOrder() const {
    engine::Scene& scene = GetScene();
    struct Entry {
        engine::Button* button;
        engine::Vector2 centre;
    };
    std::vector<Entry> entries;
    for (const auto& object : scene.GetObjects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        auto* button = object->GetComponent<engine::Button>();
        if (button == nullptr || !engine::UiAutomation::IsClickable(scene, *button)) continue;
        entries.push_back({button, engine::RectTransform::GetScreenRectOf(*object).Center()});
    }
    // Rows from the top of the screen down (y grows upward), left to right within a row.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (std::fabs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<engine::Button*> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.button);
    return order;
}

void UIKeyboardNav::MoveFocus(int step) {
    const std::vector<engine::Button*> order = FocusOrder();
    if (order.empty()) {
        m_Focused = nullptr;
        return;
    }
    // A null current is not in the list either, so no focus and a focus that left the order are
    // treated alike: a forward step starts at the first button, a backward one at the last.
    engine::Button* current = GetFocused();
    auto it = std::find(order.begin(), order.end(), current);
    const int n = static_cast<int>(order.size());
    // Adding n keeps a backward step in range, as % of a negative number is not positive in C++:
    // from 0 of 5 with step -1, (-1 % 5 + 5) % 5 = 4, and from 4 with step 1 it wraps to 0.
    int index = 0;
    if (it == order.end())
        index = step > 0 ? 0 : n - 1;
    else
        index = ((static_cast<int>(it - order.begin()) + step) % n + n) % n;
    m_Focused = &order[static_cast<size_t>(index)]->GetGameObject();
}

engine::ScrollList* UIKeyboardNav::VisibleList() const {
    engine::Scene& scene = GetScene();
    for (const auto& object : scene.GetObjects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        auto* list = object->GetComponent<engine::ScrollList>();
        if (list == nullptr || !list->IsVertical() || !list->IsActiveAndEnabled()) continue;
        const engine::Rect rect = engine::RectTransform::GetScreenRectOf(*object);
        if (rect.IsEmpty()) continue;
        // Not covered: what takes a press at its middle lies inside the list.
        const engine::RaycastResult hit = engine::UiRaycaster::Raycast(scene, rect.Center());
        if (!hit.IsValid()) continue;
        // The hit may be something inside a row, so its ancestors are climbed until the list's own
        // object turns up; if it does not, something else covers the list.
        for (const engine::Transform* t = &hit.gameObject->GetTransform(); t != nullptr; t = t->GetParent())
            if (&t->GetGameObject() == object.get()) return list;
    }
    return nullptr;
}

void UIKeyboardNav::Scroll(KeyAction action) {
    engine::ScrollList* list = VisibleList();
    if (list == nullptr) return;
    const float position = list->GetScrollPosition();
    const float view = list->GetScrollRectSize();
    switch (action) {
        case KeyAction::ScrollDown: {
            // The next row's leading edge to the top of the view; the end past the last.
            float to = list->GetScrollSize();
            // With row edges 0, 100 and 200, position 100 skips edge 100 (not above 100.5) and
            // goes to 200; position 150 also goes to 200. The slack stops rounding in the position
            // from holding the list on the same row.
            for (int row = 0; row < list->GetNumberOfCells(); ++row) {
                const float edge = list->GetScrollPositionForDataIndex(row);
                if (edge > position + kEdgeSlack) {
                    to = edge;
                    break;
                }
            }
            list->SetScrollPosition(to);
            break;
        }
        case KeyAction::ScrollUp: {
            float to = 0.0f;
            // Walks back from the last row to the nearest edge before the position: with the same
            // edges, position 150 goes to 100 and position 100 to 0.
            for (int row = list->GetNumberOfCells() - 1; row >= 0; --row) {
                const float edge = list->GetScrollPositionForDataIndex(row);
                if (edge < position - kEdgeSlack) {
                    to = edge;
                    break;
                }
            }
            list->SetScrollPosition(to);
            break;
        }
        case KeyAction::PageDown:
            list->SetScrollPosition(position + view);
            break;
        case KeyAction::PageUp:
            list->SetScrollPosition(position - view);
            break;
        case KeyAction::ScrollTop:
            list->SetScrollPosition(0.0f);
            break;
        case KeyAction::ScrollBottom:
            list->SetScrollPosition(list->GetScrollSize());
            break;
        default:
            break;
    }
}

void UIKeyboardNav::LateUpdate() {
    auto* input = GetScene().GetService<engine::Input>();
    if (input != nullptr && !input->IsKeyboardClaimed()) {
        // The ring leaves a button that can no longer be pressed (its page closed).
        if (engine::Button* focused = GetFocused();
            focused == nullptr || !engine::UiAutomation::IsClickable(GetScene(), *focused))
            m_Focused = nullptr;
        // Focus moves before Confirm is read, so both keys in one frame press the newly focused
        // button.
        if (KeyBindings::WasPressed(*input, KeyAction::FocusNext)) MoveFocus(input->IsShiftHeld() ? -1 : 1);
        if (KeyBindings::WasPressed(*input, KeyAction::Confirm)) {
            if (engine::Button* focused = GetFocused())
                engine::UiAutomation::Click(GetScene(), *focused);
            else
                PressFirst(kMainButtons);
        }
        if (KeyBindings::WasPressed(*input, KeyAction::Back)) PressFirst(kBackButtons);
        for (KeyAction a : {KeyAction::ScrollUp, KeyAction::ScrollDown, KeyAction::PageUp,
                            KeyAction::PageDown, KeyAction::ScrollTop, KeyAction::ScrollBottom})
            if (KeyBindings::WasPressed(*input, a)) Scroll(a);
    }
    // Runs even while a text field holds the keyboard, so the ring still follows its button or
    // hides with it.
    UpdateRing();
}

void UIKeyboardNav::UpdateRing() {
    if (m_Ring == nullptr) return;
    engine::GameObject& ring = m_Ring->GetGameObject();
    engine::Button* focused = GetFocused();
    const bool show = focused != nullptr && focused->GetGameObject().ActiveInHierarchy();
    if (ring.ActiveSelf() != show) ring.SetActive(show);
    if (!show) return;
    const engine::Rect rect = engine::RectTransform::GetScreenRectOf(focused->GetGameObject());
    // The bars lie inside the ring's rectangle: a gap of kRingMargin, then the ring.
    const float out = kRingMargin + kRingWidth;
    // With both constants at 4, out is 8: a button at (100, 50) of 200 by 80 gives a ring at (92,
    // 42) of 216 by 96, whose bars fill the outer 4 pixels.
    m_Ring->anchoredPosition = {rect.x - out, rect.y - out};
    m_Ring->sizeDelta = {rect.width + 2.0f * out, rect.height + 2.0f * out};
}

}  // namespace CarGame
