// A timeline of input for headless runs and tests: events at frame numbers or at seconds,
// counted from the first frame the script is polled, posted to Input in the frame they
// are due. Built in code, or read from a small text format a file can hold:
//
//     # a comment; blank lines are ignored; one event per line: WHEN WHAT ARGUMENTS
//     12 down 0 540 400        finger 0 goes down at (540, 400) in frame 12
//     13 drag 0 700 400 20     finger 0 moves to (700, 400) in 20 even steps, frames 13..32
//     33 up 0 700 400          finger 0 lifts (the position may be left out: where it is)
//     0.5s tap 1 100 100       WHEN with an "s" is seconds; tap = down, up the frame after
//     40 cancel 0              the system takes finger 0 away
//     40 key Left down         keys: Left Right Up Down Escape Space Enter Backspace Tab
//     41 key Left up             Delete PageUp PageDown Home End Shift Ctrl, the letters
//                                A-Z and the digits 0-9 (any case)
//     42 text Lovely day       typed text: the rest of the line, words one space apart
//     50 mouse move 10 20      the mouse, in pixels
//     51 mouse down left 10 20   buttons: left right middle, or 0 1 2
//     52 mouse up left 10 20
//     53 wheel 0 -1            wheel steps (x, y)
//
// Positions are pixels with the origin at the bottom-left of the screen. Frames are
// whole numbers from 0; drag and tap need a frame number. Events due in the same frame
// are posted in the order they were written. A bad line is reported with its number and
// skipped; the rest of the script still plays.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputScript : public IInputSource {
public:
    // When an event is due, counted from the script's first frame.
    struct When {
        bool inSeconds = false;
        long long frame = 0;
        double seconds = 0.0;
        When(long long frameNumber) : frame(frameNumber) {}  // NOLINT: a bare number is a frame
        When(int frameNumber) : frame(frameNumber) {}        // NOLINT
    };
    static When Seconds(double seconds) {
        When w(0);
        w.inSeconds = true;
        w.seconds = seconds;
        return w;
    }

    struct Error {
        int line = 0;
        std::string message;
    };
    struct ParseResult;

    // The largest file LoadFile reads, the errors after which parsing gives up, and the
    // errors logged one by one (the rest are counted in one line).
    static constexpr size_t kMaxFileBytes = size_t{8} << 20;
    static constexpr size_t kMaxErrors = 100;
    static constexpr size_t kMaxLoggedErrors = 20;
    // Bounds on what a file may ask for, so a hostile one cannot exhaust memory: events
    // of one parsed script, steps of one drag, and the size of a coordinate in pixels.
    static constexpr size_t kMaxEvents = 200000;
    static constexpr int kMaxDragFrames = 36000;
    static constexpr double kMaxCoordinate = 1e6;

    InputScript& Add(When when, const InputEvent& event);
    InputScript& Down(When when, int finger, Vector2 position);
    InputScript& Move(When when, int finger, Vector2 position);
    InputScript& Up(When when, int finger, Vector2 position);
    // Lifts the finger where the script last put it.
    InputScript& Up(When when, int finger);
    InputScript& Cancel(When when, int finger);
    // Down in that frame, up in the next.
    InputScript& Tap(long long frame, int finger, Vector2 position);
    // Moves the finger from where the script last put it to `to` in `frames` even steps,
    // one per frame from startFrame on; the last step lands exactly on `to`.
    InputScript& DragTo(long long startFrame, int finger, Vector2 to, int frames);
    InputScript& KeyDown(When when, KeyCode key);
    InputScript& KeyUp(When when, KeyCode key);
    // Down in that frame, up in the next.
    InputScript& KeyTap(long long frame, KeyCode key);
    // Typed text, UTF-8; a text longer than one event holds goes out as several.
    InputScript& Type(When when, std::string_view text);
    InputScript& MouseMove(When when, Vector2 position);
    InputScript& MouseDown(When when, int button, Vector2 position);
    InputScript& MouseUp(When when, int button, Vector2 position);
    InputScript& Wheel(When when, Vector2 steps);

    // Reads the text format; sourceName prefixes the logged errors.
    static ParseResult Parse(std::string_view text, std::string_view sourceName = "input script");
    // Reads a script file; a missing or unreadable file is one error (line 0) and an empty script.
    static ParseResult LoadFile(const std::string& path);

    // Where the script last put that finger, as events were added; none before any.
    std::optional<Vector2> GetLastPosition(int finger) const;

    void Poll(Input& input, const InputFrame& frame) override;
    // Every event has been posted.
    bool IsFinished() const { return m_Next >= m_Events.size(); }
    size_t GetEventCount() const { return m_Events.size(); }
    size_t GetPostedCount() const;
    // Plays again from the start, counting from the next frame it is polled.
    void Rewind();

private:
    struct Entry {
        When when;
        InputEvent event;
        bool posted = false;
    };

    std::vector<Entry> m_Events;
    std::map<int, Vector2> m_LastPositions;
    size_t m_Next = 0;  // every event before it has been posted
    bool m_Started = false;
    long long m_StartFrame = 0;
    double m_StartTime = 0.0;
};

struct InputScript::ParseResult {
    InputScript script;  // every line that parsed
    std::vector<Error> errors;
    bool ok() const { return errors.empty(); }
};

}  // namespace engine
