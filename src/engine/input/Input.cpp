/*
 * Turns posted input events into a per-frame state that stays the same until the next frame.
 * Sources and callers queue events; at the start of a frame BeginFrame polls the sources, resets
 * the one-frame flags, applies the queue, works out touch movement and passes the result to the
 * EventSystem. Each event is first judged: applied, dropped, or deferred to the next frame when
 * applying it now would hide an earlier change. Events are kept in order per channel (one finger,
 * one key, the mouse, text), so a deferred event holds back only its own channel.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// These types carry a finger id, which Post checks and ChannelOf uses as the channel.
bool IsFingerEvent(InputEventType t) {
    return t == InputEventType::FingerDown || t == InputEventType::FingerMove ||
           t == InputEventType::FingerUp || t == InputEventType::FingerCancel;
}

// A finished touch stays tracked for the rest of its frame, so code looking for a finger that is
// still down has to test this as well.
bool IsOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Channels of events that are not fingers (fingers use their id, never negative).
constexpr long long kMouseChannel = -10;
constexpr long long kTextChannel = -11;
// Each key gets its own channel below this one, base minus key code: key code 97 uses channel
// -1097.
constexpr long long kKeyChannelBase = -1000;

}  // namespace

Input::Input(Scene& scene) : m_Scene(scene) {
    // Room for a few fingers and a frame's events from the start: the first touch of a
    // run allocates nothing.
    constexpr size_t kRoom = 32;
    m_Pending.reserve(kRoom);
    m_Deferred.reserve(kRoom);
    m_Applying.reserve(kRoom);
    m_NextDeferred.reserve(kRoom);
    m_BlockedChannels.reserve(kRoom);
    m_Tracked.reserve(kRoom);
    m_Touches.reserve(kRoom);
    m_IgnoredFingers.reserve(kRoom);
    // Never outgrown: Judge defers key presses and text once the list holds this many.
    m_KeyboardEvents.reserve(kMaxKeyboardEvents);
}

// Only queues the event; the state changes in the next BeginFrame. An event posted by a handler
// while the event system is being fed therefore waits a frame.
void Input::Post(const InputEvent& event) {
    if (IsFingerEvent(event.type) && event.fingerId < 0) {
        Log(LogLevel::Warning,
            "input: finger id " + std::to_string(event.fingerId) + " is negative; event dropped");
        return;
    }
    m_Pending.push_back(event);
}

// Null and repeated sources are ignored, so a source is polled once a frame. The pointer is kept
// as it is: the source has to be removed before it is destroyed.
void Input::AddSource(IInputSource* source) {
    if (source != nullptr && std::find(m_Sources.begin(), m_Sources.end(), source) == m_Sources.end())
        m_Sources.push_back(source);
}

void Input::RemoveSource(IInputSource* source) {
    m_Sources.erase(std::remove(m_Sources.begin(), m_Sources.end(), source), m_Sources.end());
}

void Input::OnFrame(FramePhase phase, float) {
    if (phase == FramePhase::FrameStart) BeginFrame();
}

void Input::BeginFrame() {
    // Handlers called from FeedEventSystem could start a frame again, which would clear the lists
    // still being walked.
    if (m_InFrame) {
        Log(LogLevel::Warning, "input: a frame was started from inside the input step; ignored");
        return;
    }
    m_InFrame = true;
    const Time& time = m_Scene.GetTime();
    const double now = time.GetTimeSinceStart();
    InputFrame frame{time.GetFrameCount(), now};
    // A source may add or remove sources while polling; walk a copy.
    m_Polling.assign(m_Sources.begin(), m_Sources.end());
    // A source removed by one polled before it is skipped, as it may no longer exist. One added
    // during the walk is first polled next frame.
    for (IInputSource* s : m_Polling)
        if (std::find(m_Sources.begin(), m_Sources.end(), s) != m_Sources.end()) s->Poll(*this, frame);

    // The order counts: polling comes first so new events land in this frame, flags are cleared
    // before events set them, and movement is measured once every event is in. The public touch
    // list is copied last, so it includes touches canceled by EnforceSingleTouch.
    StartFrameState();
    ApplyAll(now);
    FinishTouches(now);
    EnforceSingleTouch();
    m_Touches.clear();
    for (const TrackedTouch& t : m_Tracked) m_Touches.push_back(t.touch);
    FeedEventSystem();
    m_InFrame = false;
}

void Input::StartFrameState() {
    // Touches that ended or were canceled were visible for one whole frame and go now, which frees
    // their finger ids for a new touch.
    std::erase_if(m_Tracked, [](const TrackedTouch& t) { return IsOver(t.touch.phase); });
    for (TrackedTouch& t : m_Tracked) {
        // The starting point from which FinishTouches measures this frame's movement.
        t.framePosition = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.touch.deltaTime = 0.0f;
    }
    // Only the one-frame flags are cleared; held lasts until a release is applied.
    for (ButtonState& k : m_Keys) k.down = k.up = false;
    m_KeyboardEvents.clear();
    m_KeyboardClaimed = false;
    for (ButtonState& b : m_Mouse) b.down = b.up = false;
    m_MouseFramePosition = m_MousePosition;
    m_Scroll = {};
}

void Input::ApplyAll(double now) {
    m_Applying.clear();
    // Deferred events go ahead of newly posted ones because they are older. Swapping instead of
    // copying keeps the reserved room of both lists.
    m_Applying.swap(m_Deferred);
    m_Applying.insert(m_Applying.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    m_NextDeferred.clear();
    m_BlockedChannels.clear();
    for (const InputEvent& e : m_Applying) {
        const long long channel = ChannelOf(e);
        // Once one event of a channel is deferred, the later ones must wait too, or a lift could
        // overtake the move before it. Example: down, move and up of finger 0 arrive together.
        // Frame 1 applies the down and defers the move, and the up follows it; frame 2 applies
        // both, and the touch ends at its last position.
        if (std::find(m_BlockedChannels.begin(), m_BlockedChannels.end(), channel) !=
            m_BlockedChannels.end()) {
            m_NextDeferred.push_back(e);
            continue;
        }
        switch (Judge(e)) {
            case Verdict::Apply:
                Apply(e, now);
                break;
            case Verdict::Defer:
                m_NextDeferred.push_back(e);
                m_BlockedChannels.push_back(channel);
                break;
            case Verdict::Drop:
                break;
        }
    }
    m_Deferred.swap(m_NextDeferred);
}

// Gives a touch its movement for the frame. New and canceled touches are skipped; a lifted one
// gets its delta and time but stays Ended.
void Input::FinishTouches(double now) {
    for (TrackedTouch& t : m_Tracked) {
        Touch& touch = t.touch;
        if (touch.phase != TouchPhase::Stationary && touch.phase != TouchPhase::Ended) continue;
        touch.deltaPosition = touch.position - t.framePosition;
        const bool moved = touch.deltaPosition != Vector2{};
        // A resting finger keeps its old lastChange, so the next deltaTime covers the whole rest:
        // down at 1.00 s and first moved at 1.05 s gives 0.05.
        if (touch.phase == TouchPhase::Stationary && !moved) continue;
        if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
        touch.deltaTime = static_cast<float>(now - t.lastChange);
        t.lastChange = now;
    }
}

// Keeps the finger that went down first, as m_Tracked is in the order of going down.
void Input::EnforceSingleTouch() {
    if (GetMultiTouchEnabled()) return;
    bool kept = false;
    for (TrackedTouch& t : m_Tracked) {
        if (IsOver(t.touch.phase)) continue;
        if (!kept) {
            kept = true;
            continue;
        }
        // Multi-touch was switched off with several fingers down: the extra ones are
        // taken away as the system would, and their later events are held back.
        t.touch.phase = TouchPhase::Canceled;
        t.touch.deltaPosition = {};
        t.touch.deltaTime = 0.0f;
        // The finger is still on the glass; listing it here makes its later events count for
        // nothing until it lifts.
        m_IgnoredFingers.push_back(t.touch.fingerId);
    }
}

void Input::FeedEventSystem() {
    EventSystem* events = m_Scene.GetService<EventSystem>();
    if (events == nullptr) return;
    // Copies: a handler may read the input, and the list does not change until the next frame.
    for (size_t i = 0; i < m_Touches.size(); ++i) {
        // Each touch gives at most one pointer event a frame, taken from its final phase, so
        // several moves in one frame reach the controls as one.
        const Touch t = m_Touches[i];
        switch (t.phase) {
            case TouchPhase::Began:
                events->PointerDown(t.position, t.fingerId);
                break;
            case TouchPhase::Moved:
                events->PointerMove(t.position, t.fingerId);
                break;
            case TouchPhase::Ended:
                events->PointerUp(t.position, t.fingerId);
                break;
            case TouchPhase::Canceled:
                events->CancelPointer(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // A mouse acting as a touch has already been reported through its finger; sending it here too
    // would press controls twice. Without any mouse event so far there is no position to report.
    if (m_MouseActsAsTouch || !m_MousePositioned) return;
    // One event a frame is enough: JudgeButton never lets a press and a release of the same button
    // into one frame, and both carry the newest position.
    const ButtonState left = m_Mouse[0];
    if (left.down)
        events->PointerDown(m_MousePosition, kMousePointerId);
    else if (left.up)
        events->PointerUp(m_MousePosition, kMousePointerId);
    else if (m_MousePosition != m_MouseFramePosition)
        events->PointerMove(m_MousePosition, kMousePointerId);
}

// Makes sure that each press and each release is seen for a frame. A key tapped within one frame
// reads as down in frame 1 and up in frame 2, not as both or neither.
Input::Verdict Input::JudgeButton(const ButtonState& s, bool press) {
    if (press) {
        if (s.up) return Verdict::Defer;                 // released this frame: the new press waits a frame
        return s.held ? Verdict::Drop : Verdict::Apply;  // a repeat of a held key
    }
    if (s.down) return Verdict::Defer;  // pressed this frame: held for at least one frame
    return s.held ? Verdict::Apply : Verdict::Drop;
}

// Keeps a new touch in its Began phase for a whole frame by deferring whatever else its finger
// does. Depends on state that Apply changes, so events have to be judged one at a time, right
// before each is applied.
Input::Verdict Input::JudgeFinger(InputEventType type, int fingerId) const {
    const TrackedTouch* t = FindTouch(fingerId);
    if (type == InputEventType::FingerDown) {
        if (IsIgnored(fingerId)) return Verdict::Drop;
        // The finger is already tracked, either still down or lifted during this frame; its id can
        // stand for only one touch at a time.
        if (t != nullptr) {
            if (IsOver(t->touch.phase)) return Verdict::Defer;  // lifted this frame: down again next frame
            // A second down of a finger that is down counts as a move.
            return t->touch.phase == TouchPhase::Began ? Verdict::Defer : Verdict::Apply;
        }
        // With one finger allowed, a finger that lifted this frame leaves the slot free
        // only from the next frame.
        if (!GetMultiTouchEnabled() && !HasActiveTouch() && !m_Tracked.empty()) return Verdict::Defer;
        return Verdict::Apply;
    }
    if (IsIgnored(fingerId)) return Verdict::Apply;  // applying forgets it once it lifts
    if (t == nullptr || IsOver(t->touch.phase)) {
        Log(LogLevel::Debug, "input: finger " + std::to_string(fingerId) + " is not down; event ignored");
        return Verdict::Drop;
    }
    return t->touch.phase == TouchPhase::Began ? Verdict::Defer : Verdict::Apply;
}

// Maps the left button, and moves while it is held, to a finger event. Other buttons, the wheel
// and moves without the button give false and leave type alone.
bool Input::MouseAsFinger(const InputEvent& e, InputEventType& type) const {
    if (!m_MouseActsAsTouch) return false;
    if (e.type == InputEventType::MouseButtonDown && e.button == 0) {
        type = InputEventType::FingerDown;
        return true;
    }
    if (e.type == InputEventType::MouseButtonUp && e.button == 0) {
        type = InputEventType::FingerUp;
        return true;
    }
    if (e.type == InputEventType::MouseMove && m_Mouse[0].held) {
        type = InputEventType::FingerMove;
        return true;
    }
    return false;
}

Input::Verdict Input::Judge(const InputEvent& e) const {
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            return JudgeFinger(e.type, e.fingerId);
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const int k = static_cast<int>(e.key);
            // Apply indexes m_Keys without a check of its own, so codes out of range have to stop
            // here.
            if (k <= 0 || k >= kKeyCodeCount) return Verdict::Drop;
            const bool press = e.type == InputEventType::KeyDown;
            // With the keyboard list full the press waits a frame instead of being lost. Releases
            // are not listed and so need no room.
            if (press && m_KeyboardEvents.size() >= kMaxKeyboardEvents) return Verdict::Defer;
            return JudgeButton(m_Keys[k], press);
        }
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            // The same guard for m_Mouse, which Apply also indexes unchecked.
            if (e.button < 0 || e.button >= kMouseButtonCount) return Verdict::Drop;
            Verdict v = JudgeButton(m_Mouse[e.button], e.type == InputEventType::MouseButtonDown);
            // Only an accepted button event goes on to the finger test below, which may still
            // defer it.
            if (v != Verdict::Apply) return v;
            break;
        }
        case InputEventType::MouseMove:
            break;
        case InputEventType::MouseWheel:
            return Verdict::Apply;
        case InputEventType::Text:
            return m_KeyboardEvents.size() < kMaxKeyboardEvents ? Verdict::Apply : Verdict::Defer;
    }
    // A mouse event that also drives the mouse's finger waits when that finger must.
    InputEventType fingerType = InputEventType::FingerMove;
    if (MouseAsFinger(e, fingerType) && JudgeFinger(fingerType, kMouseFingerId) == Verdict::Defer)
        return Verdict::Defer;
    // A finger verdict of Drop does not stop the mouse event: the button and position still
    // change, and ApplyFinger sorts out the finger part for itself.
    return Verdict::Apply;
}

// Expects an event that Judge has just accepted. Mouse events update the mouse first and then,
// when the mouse acts as a touch, go on to ApplyFinger.
void Input::Apply(const InputEvent& e, double now) {
    InputEventType fingerType = InputEventType::FingerMove;
    const bool asFinger = MouseAsFinger(e, fingerType);
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            ApplyFinger(e.type, e.fingerId, e.position, now);
            return;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            ButtonState& k = m_Keys[static_cast<int>(e.key)];
            const bool press = e.type == InputEventType::KeyDown;
            k.held = press;
            (press ? k.down : k.up) = true;
            // Presses and text share this list in the order they are applied, so a text field can
            // replay typing and editing keys in sequence.
            if (press) m_KeyboardEvents.push_back(e);
            return;
        }
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            ButtonState& b = m_Mouse[e.button];
            const bool press = e.type == InputEventType::MouseButtonDown;
            b.held = press;
            (press ? b.down : b.up) = true;
            m_MousePosition = e.position;
            m_MousePositioned = true;
            break;
        }
        case InputEventType::MouseMove:
            m_MousePosition = e.position;
            m_MousePositioned = true;
            break;
        case InputEventType::MouseWheel:
            // Added up, because several wheel events can arrive in one frame; StartFrameState sets
            // it back to zero.
            m_Scroll += e.wheel;
            return;
        case InputEventType::Text:
            m_KeyboardEvents.push_back(e);
            return;
    }
    if (asFinger) ApplyFinger(fingerType, kMouseFingerId, e.position, now);
}

// Repeats some of the tests in JudgeFinger because a mouse-driven finger gets here even when its
// verdict was Drop.
void Input::ApplyFinger(InputEventType type, int fingerId, Vector2 position, double now) {
    TrackedTouch* t = FindTouch(fingerId);
    // A touch that is over takes no more changes, so it is treated as not found.
    if (t != nullptr && IsOver(t->touch.phase)) t = nullptr;
    switch (type) {
        case InputEventType::FingerDown:
            if (IsIgnored(fingerId)) return;
            if (t != nullptr) {
                // A repeated down only moves the touch, keeping its phase and tap count.
                t->touch.position = position;
                return;
            }
            if (!GetMultiTouchEnabled() && HasActiveTouch()) {
                // With one finger allowed, a second one is remembered as ignored until it lifts;
                // otherwise its moves and lift would be taken for those of an unknown finger.
                m_IgnoredFingers.push_back(fingerId);
                return;
            }
            {
                TrackedTouch added;
                added.touch.fingerId = fingerId;
                added.touch.position = position;
                added.touch.phase = TouchPhase::Began;
                // Measured from the last lift to this down, in both time and distance. A second
                // tap soon enough and near enough gets tapCount 2, a third 3; otherwise counting
                // restarts at 1.
                const bool continuesTap = m_HasLastTap && now - m_LastTapTime <= kMultiTapSeconds &&
                                          (position - m_LastTapPosition).Magnitude() <= kMultiTapDistance;
                added.touch.tapCount = continuesTap ? m_LastTapCount + 1 : 1;
                added.framePosition = position;
                added.lastChange = now;
                m_Tracked.push_back(added);
            }
            return;
        case InputEventType::FingerMove:
            if (t != nullptr && !IsIgnored(fingerId)) t->touch.position = position;
            return;
        case InputEventType::FingerUp:
            if (IsIgnored(fingerId)) {
                // The lift ends the ignoring, so the same id can start a normal touch next time.
                // No touch changes, because none is tracked for it.
                Unignore(fingerId);
                return;
            }
            if (t == nullptr) return;
            t->touch.position = position;
            t->touch.phase = TouchPhase::Ended;
            m_HasLastTap = true;
            m_LastTapTime = now;
            m_LastTapPosition = position;
            // Carries the count over to the next down, which adds one to it if it continues the
            // tap.
            m_LastTapCount = t->touch.tapCount;
            return;
        case InputEventType::FingerCancel:
            if (IsIgnored(fingerId)) {
                Unignore(fingerId);
                return;
            }
            if (t == nullptr) return;
            t->touch.phase = TouchPhase::Canceled;
            m_HasLastTap = false;  // a canceled touch is no tap
            return;
        default:
            return;
    }
}

// Events on one channel never overtake each other, while different channels do not wait for one
// another: a deferred release of one key leaves the other keys alone.
long long Input::ChannelOf(const InputEvent& e) const {
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            return e.fingerId;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return kKeyChannelBase - static_cast<long long>(e.key);
        case InputEventType::Text:
            return kTextChannel;
        default:
            // Buttons, moves and the wheel share one channel, so a move made after a deferred
            // click cannot be applied before it.
            return kMouseChannel;
    }
}

// Also finds touches that ended this frame. The pointer is good only until m_Tracked changes, as
// adding or erasing a touch may move the entries.
Input::TrackedTouch* Input::FindTouch(int fingerId) {
    for (TrackedTouch& t : m_Tracked)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

const Input::TrackedTouch* Input::FindTouch(int fingerId) const {
    for (const TrackedTouch& t : m_Tracked)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::IsIgnored(int fingerId) const {
    return std::find(m_IgnoredFingers.begin(), m_IgnoredFingers.end(), fingerId) != m_IgnoredFingers.end();
}

void Input::Unignore(int fingerId) {
    m_IgnoredFingers.erase(std::remove(m_IgnoredFingers.begin(), m_IgnoredFingers.end(), fingerId),
                           m_IgnoredFingers.end());
}

// Unlike a test for an empty m_Tracked, this leaves out touches that finished this frame.
bool Input::HasActiveTouch() const {
    return std::any_of(m_Tracked.begin(), m_Tracked.end(),
                       [](const TrackedTouch& t) { return !IsOver(t.touch.phase); });
}

// Reads the list built at the start of the frame; an index out of range gives a default Touch.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= GetTouchCount()) return Touch{};
    return m_Touches[static_cast<size_t>(index)];
}

// The setting lives in the application, not here, so a change takes effect the next time a step
// asks for it.
bool Input::GetMultiTouchEnabled() const {
    return m_Scene.GetApplication().GetMultiTouchEnabled();
}
void Input::SetMultiTouchEnabled(bool enabled) {
    m_Scene.GetApplication().SetMultiTouchEnabled(enabled);
}

void Input::SetMouseActsAsTouch(bool on) {
    if (m_MouseActsAsTouch == on) return;
    // The mouse's finger must not stay down forever once the mouse stops driving it.
    if (!on && FindTouch(kMouseFingerId) != nullptr) Post(InputEvent::FingerCancel(kMouseFingerId));
    // The cancel queued above is a finger event, so it does not depend on this flag when its turn
    // comes.
    m_MouseActsAsTouch = on;
}

// The index is tested before the array is read, so an unknown button simply reads as not pressed;
// the two queries below do the same.
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Mouse[button].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Mouse[button].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Mouse[button].up;
}

bool Input::GetKey(KeyCode key) const {
    const int k = static_cast<int>(key);
    // Code 0 and codes past the table read as not pressed, matching Judge, which drops their
    // events.
    return k > 0 && k < kKeyCodeCount && m_Keys[k].held;
}
bool Input::GetKeyDown(KeyCode key) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && m_Keys[k].down;
}
bool Input::GetKeyUp(KeyCode key) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && m_Keys[k].up;
}

bool Input::IsPointerOverGameObject(int fingerId) const {
    EventSystem* events = m_Scene.GetService<EventSystem>();
    if (events == nullptr) return false;
    // Answered from each pointer's last event, so asking every frame costs no hit test.
    // A finger counts until its touch is gone (also on the frame it lifts, when the event
    // system has already let go of it).
    if (fingerId == EventSystem::kAnyPointer) {
        for (const Touch& t : m_Touches)
            if (events->WasOverUiAtLastEvent(t.fingerId)) return true;
        // A mouse that acts as a touch is a pointer only while pressed (then its finger
        // is among the touches): resting over a control it is in nobody's way.
        if (!m_MouseActsAsTouch && m_MousePositioned && events->WasOverUiAtLastEvent(kMousePointerId)) return true;
        return events->IsPointerOverGameObject(EventSystem::kAnyPointer);
    }
    if (fingerId == kMousePointerId)
        return m_MousePositioned && events->WasOverUiAtLastEvent(kMousePointerId);
    for (const Touch& t : m_Touches)
        if (t.fingerId == fingerId) return events->WasOverUiAtLastEvent(fingerId);
    // Not among this frame's touches, so the event system answers from what it knows of that
    // pointer.
    return events->IsPointerOverGameObject(fingerId);
}

}  // namespace engine
