// The per-frame input state the game reads: touches with their phases and exact deltas,
// the mouse, the keyboard, and whether a pointer is over a UI control.
//
// Sources (a window, a script) queue raw events with Post; at the start of each frame
// (MainLoop's FrameStart phase) Input polls its sources, applies the queue in order and
// then feeds the scene's EventSystem, if one is registered, so clicks and drags reach the
// UI from the same input the game sees.
//
// Phases follow a phone: a finger that went down this frame is Began, one that moved
// since the previous frame is Moved (deltaPosition = that movement), one that did not is
// Stationary, one lifted this frame is Ended and is gone the frame after. So that every
// stage is seen for at least one frame, an event that would skip a stage waits for the
// next frame together with the later events of the same finger, key or button: a move
// or lift in the frame a finger went down, a press in the frame it was lifted, a key
// released in the frame it was pressed.
//
// One per host, registered as a scene service (scene.SetService<Input>(&input)) and
// hooked at FramePhase::FrameStart. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Vector2.h"
#include "engine/input/Clipboard.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Scene;

class Input : public IFrameHook {
public:
    static constexpr int kMouseButtonCount = 3;
    // The mouse's pointer id in the EventSystem (fingers use their finger ids).
    static constexpr int kMousePointerId = -2;
    // The finger id the left mouse button drives while the mouse acts as a touch; apart
    // from the small ids real fingers get, so the two never collide.
    static constexpr int kMouseFingerId = 100;
    // A press this soon after the previous touch ended, and this close to where it
    // ended, continues its tap count.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapDistance = 40.0f;

    explicit Input(Scene& scene);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Queues an event for the start of the next frame (the current one when called
    // from a source's Poll). Finger ids must not be negative; such events are dropped.
    void Post(const InputEvent& event);
    size_t GetPendingCount() const { return m_Pending.size() + m_Deferred.size(); }
    // Sources are used, not owned; each must outlive its registration.
    void AddSource(IInputSource* source);
    void RemoveSource(IInputSource* source);

    // At FrameStart: polls the sources, applies the queue, feeds the EventSystem.
    void OnFrame(FramePhase phase, float dt) override;
    // The same step for a caller driving frames by hand.
    void BeginFrame();

    // Touches of this frame, in the order their fingers went down.
    int GetTouchCount() const { return static_cast<int>(m_Touches.size()); }
    // The touch at that index; a touch with fingerId -1 when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& GetTouches() const { return m_Touches; }
    // The scene's Application setting: when off, only the first finger is delivered.
    bool GetMultiTouchEnabled() const;
    void SetMultiTouchEnabled(bool enabled);

    Vector2 GetMousePosition() const { return m_MousePosition; }
    // Button 0 left, 1 right, 2 middle; any other number is never pressed.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Wheel steps gathered this frame.
    Vector2 GetMouseScrollDelta() const { return m_Scroll; }
    // When on, the left button also acts as finger kMouseFingerId (a desktop player
    // steers with the mouse) and the mouse no longer feeds the UI on its own.
    void SetMouseActsAsTouch(bool on);
    bool GetMouseActsAsTouch() const { return m_MouseActsAsTouch; }

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Either Ctrl key, either Shift key, held now.
    bool IsCtrlHeld() const { return GetKey(KeyCode::Ctrl); }
    bool IsShiftHeld() const { return GetKey(KeyCode::Shift); }

    // The key presses and typed text of this frame, in the order they happened, for a
    // text field that must apply "a", Backspace, "b" as typed. At most
    // kMaxKeyboardEvents a frame; the rest wait for the next one.
    static constexpr size_t kMaxKeyboardEvents = 64;
    const std::vector<InputEvent>& GetKeyboardEvents() const { return m_KeyboardEvents; }
    // Something (a focused text field) took this frame's keys; key bindings that run
    // after it leave them alone. Cleared at the start of each frame.
    void ClaimKeyboard() { m_KeyboardClaimed = true; }
    bool IsKeyboardClaimed() const { return m_KeyboardClaimed; }
    // Whether something wants typed text now (a focused text field). A window turns
    // its text input (and a screen keyboard or input method) on and off to match.
    void SetTextInputWanted(bool wanted) { m_TextInputWanted = wanted; }
    bool IsTextInputWanted() const { return m_TextInputWanted; }
    // The clipboard text fields copy to and paste from: the one a window set (used, not
    // owned; null gives back the stand-in), else a stand-in in memory.
    IClipboard& GetClipboard() { return m_Clipboard != nullptr ? *m_Clipboard : m_OwnClipboard; }
    void SetClipboard(IClipboard* clipboard) { m_Clipboard = clipboard; }

    // Whether that finger (or the mouse with kMousePointerId, or any pointer with -1)
    // was over a UI control at its last press or move, asked of the scene's EventSystem;
    // false without one. UI that appears under a finger held still counts once it moves.
    // Any pointer leaves out a mouse that acts as a touch and is not pressed.
    bool IsPointerOverGameObject(int fingerId = EventSystem::kAnyPointer) const;

private:
    struct TrackedTouch {
        Touch touch;
        Vector2 framePosition;    // where it was at the end of the previous frame
        double lastChange = 0.0;  // when it last moved (or began)
    };
    struct ButtonState {
        bool held = false;
        bool down = false;  // pressed this frame
        bool up = false;    // released this frame
    };
    enum class Verdict { Apply, Drop, Defer };

    void StartFrameState();
    void ApplyAll(double now);
    void FinishTouches(double now);
    void EnforceSingleTouch();
    void FeedEventSystem();

    Verdict Judge(const InputEvent& e) const;
    Verdict JudgeFinger(InputEventType type, int fingerId) const;
    static Verdict JudgeButton(const ButtonState& s, bool press);
    void Apply(const InputEvent& e, double now);
    void ApplyFinger(InputEventType type, int fingerId, Vector2 position, double now);
    // The finger event the mouse event stands for while the mouse acts as a touch.
    bool MouseAsFinger(const InputEvent& e, InputEventType& type) const;
    // Which finger, key or button an event belongs to, so later events of the same one
    // wait behind a deferred one.
    long long ChannelOf(const InputEvent& e) const;

    TrackedTouch* FindTouch(int fingerId);
    const TrackedTouch* FindTouch(int fingerId) const;
    bool IsIgnored(int fingerId) const;
    void Unignore(int fingerId);
    bool HasActiveTouch() const;

    Scene& m_Scene;
    std::vector<IInputSource*> m_Sources;
    std::vector<IInputSource*> m_Polling;  // reused between frames
    std::vector<InputEvent> m_Pending;     // posted since the last frame start
    std::vector<InputEvent> m_Deferred;    // waiting for a later frame
    std::vector<InputEvent> m_Applying;    // reused between frames
    std::vector<InputEvent> m_NextDeferred;
    std::vector<long long> m_BlockedChannels;
    std::vector<InputEvent> m_KeyboardEvents;  // of this frame
    bool m_TextInputWanted = false;
    bool m_KeyboardClaimed = false;
    IClipboard* m_Clipboard = nullptr;
    MemoryClipboard m_OwnClipboard;

    std::vector<TrackedTouch> m_Tracked;
    std::vector<Touch> m_Touches;       // the public view of m_Tracked
    std::vector<int> m_IgnoredFingers;  // fingers the single-touch switch holds back

    // The last touch to end, for tap counts.
    bool m_HasLastTap = false;
    double m_LastTapTime = 0.0;
    Vector2 m_LastTapPosition;
    int m_LastTapCount = 0;

    std::array<ButtonState, kKeyCodeCount> m_Keys{};
    std::array<ButtonState, kMouseButtonCount> m_Mouse{};
    Vector2 m_MousePosition;
    Vector2 m_MouseFramePosition;
    bool m_MousePositioned = false;  // the mouse has reported a position at least once
    Vector2 m_Scroll;
    bool m_MouseActsAsTouch = false;
    bool m_InFrame = false;
};

}  // namespace engine
