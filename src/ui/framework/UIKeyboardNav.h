// The menus and screens by keyboard (keys from KeyBindings): Confirm presses the button
// the focus ring is on, else the screen's main button; Back pauses a run, resumes from
// the pause screen, and elsewhere goes back or closes; Tab (Shift+Tab backwards) moves a
// visible ring through the buttons a player could press now, top to bottom and left to
// right; the scroll keys move the song list or the store. Buttons are pressed as a
// player's click would press them (UiAutomation), so a covered or hidden one is never
// pressed. Nothing happens while a text field holds the keyboard.
//
// Runs in LateUpdate, after the frame's text fields have had their keys.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/framework/KeyBindings.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollList;
}  // namespace engine

namespace CarGame {

class UIKeyboardNav : public engine::Component {
public:
    // Above every panel and the notice.
    static constexpr int kSortingOrder = 1200;
    // The ring's line width and its distance outside the button, in pixels.
    static constexpr float kRingWidth = 4.0f;
    static constexpr float kRingMargin = 4.0f;
    // Buttons whose centres are this close in height, in pixels, are one row.
    static constexpr float kRowTolerance = 12.0f;

    // The main buttons, most specific first: Try it and Start of the guide, Start of
    // the ready screen, Continue of the pause screen, Revive, Next song.
    static std::span<const std::string_view> MainButtons();
    // What Back presses, first that can be pressed: pause, continue, the closes and
    // backs of prompts and pages, the fail screen's no thanks, the song list's tab.
    static std::span<const std::string_view> BackButtons();

    // The button the ring is on, or null.
    engine::Button* GetFocused() const;
    // Builds the ring; the builder calls it once.
    void Build();

    // The buttons a player could press now, in ring order.
    std::vector<engine::Button*> FocusOrder() const;

protected:
    void LateUpdate() override;

private:
    bool PressFirst(std::span<const std::string_view> names);
    bool IsCurrentTab(const engine::Button& button) const;
    void MoveFocus(int step);
    bool Scroll(KeyAction action);
    engine::ScrollList* VisibleList() const;
    void UpdateRing();

    engine::GameObject* m_Focused = nullptr;  // checked alive before use
    engine::RectTransform* m_Ring = nullptr;
};

}  // namespace CarGame
