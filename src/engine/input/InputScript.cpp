/*
 * Turns a text script, or a chain of calls, into a list of timed input events and posts each to an
 * Input once its frame or second is reached. Parse cuts the text into lines and words; a
 * LineParser checks the words of one line and calls the same building methods that code can call
 * directly, which end in Add. Add also remembers where a finger was last put, and drags and lifts
 * without a position read that, so the order of adding matters. Poll counts time from its first
 * call and marks what it has posted; Rewind clears both for another run.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/host/FileSystem.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// A bit of slack for seconds: frame start times are sums of float frame lengths.
constexpr double kSecondsSlack = 1e-6;

// The words are views into the line, so the text behind it must outlive them. Runs of spaces and
// tabs give no empty words: "12   down" yields "12" and "down", and a blank line yields an empty
// list.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Folds only A to Z, whatever the locale; other bytes, such as those of accented UTF-8 letters,
// must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A word of the file as an error message may show it: printable, and not too long.
std::string Shown(std::string_view word) {
    constexpr size_t kMaxShown = 40;
    std::string s;
    for (char c : word.substr(0, kMaxShown)) s += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (word.size() > kMaxShown) s += "...";
    return s;
}

// The whole word must be the number: "12x", an empty word, a leading plus and a value too large
// for long long all give nullopt.
std::optional<long long> ParseInteger(std::string_view s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(std::string_view s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan". They are refused here because a NaN would slip
    // through the callers' range checks, where comparing with it is false.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Parses one line's words into the script; returns an error message, empty on success.
class LineParser {
public:
    // Keeps only references, so the script and the words must outlive the parser.
    LineParser(InputScript& script, const std::vector<std::string_view>& words)
        : m_Script(script), m_Words(words) {}

    // The event methods check their words before they touch the script, so a line that returns an
    // error adds no events. The size check comes first because the code after it reads m_Words[1]
    // and subtracts 2 from the size.
    std::string Run() {
        if (m_Words.size() < 2) return "expected a time and an event, as in \"12 down 0 540 400\"";
        if (!ParseWhen(m_Words[0])) return m_Error;
        std::string_view verb = m_Words[1];
        if (EqualsIgnoringCase(verb, "down")) return Finger(InputEventType::FingerDown);
        if (EqualsIgnoringCase(verb, "move")) return Finger(InputEventType::FingerMove);
        if (EqualsIgnoringCase(verb, "up")) return Finger(InputEventType::FingerUp);
        if (EqualsIgnoringCase(verb, "cancel")) return Cancel();
        if (EqualsIgnoringCase(verb, "tap")) return Tap();
        if (EqualsIgnoringCase(verb, "drag")) return Drag();
        if (EqualsIgnoringCase(verb, "key")) return Key();
        if (EqualsIgnoringCase(verb, "mouse")) return Mouse();
        if (EqualsIgnoringCase(verb, "wheel")) return Wheel();
        if (EqualsIgnoringCase(verb, "text")) return Text();
        return "unknown event \"" + Shown(verb) +
               "\" (expected down, move, up, cancel, tap, drag, key, mouse, wheel or text)";
    }

private:
    // Returns false so that a check can store its message and end a condition chain in one step;
    // the caller then returns m_Error.
    bool Fail(std::string message) {
        m_Error = std::move(message);
        return false;
    }

    // A trailing s or S selects seconds, anything else must be a whole frame number: "0.5s" is
    // half a second, "12" is frame 12, and "1.5" is refused. A lone "s" leaves an empty number and
    // fails too.
    bool ParseWhen(std::string_view w) {
        if (!w.empty() && (w.back() == 's' || w.back() == 'S')) {
            std::optional<double> s = ParseNumber(w.substr(0, w.size() - 1));
            if (!s || *s < 0.0) return Fail("bad time \"" + Shown(w) + "\": expected seconds such as 0.5s");
            m_When = InputScript::Seconds(*s);
            return true;
        }
        std::optional<long long> f = ParseInteger(w);
        if (!f || *f < 0)
            return Fail("bad time \"" + Shown(w) +
                        "\": expected a frame number (0 or more) or seconds such as 0.5s");
        m_When = InputScript::When(*f);
        return true;
    }

    // Counts the words after the time and the verb, so "5 mouse move 10 20" has 3 arguments, the
    // action included. With fewer than two words the unsigned subtraction would wrap; Run rules
    // that out. Check the count before calling ParseFinger or ParsePoint, which index m_Words
    // without a check of their own.
    bool ArgCount(size_t min, size_t max, const char* usage) {
        const size_t args = m_Words.size() - 2;
        if (args < min || args > max) return Fail(std::string("expected \"") + usage + "\"");
        return true;
    }

    // The upper limit keeps the cast to int in range; negative ids are refused because Input drops
    // their events.
    bool ParseFinger(size_t index, int& out) {
        std::optional<long long> id = ParseInteger(m_Words[index]);
        if (!id || *id < 0 || *id > 1000000)
            return Fail("bad finger id \"" + Shown(m_Words[index]) + "\": expected a whole number from 0");
        out = static_cast<int>(*id);
        return true;
    }

    bool ParsePoint(size_t index, Vector2& out) {
        std::optional<double> x = ParseNumber(m_Words[index]);
        std::optional<double> y = ParseNumber(m_Words[index + 1]);
        const double limit = InputScript::kMaxCoordinate;
        if (!x || !y || std::fabs(*x) > limit || std::fabs(*y) > limit)
            return Fail("bad position \"" + Shown(m_Words[index]) + " " + Shown(m_Words[index + 1]) +
                        "\": expected two numbers of at most a million");
        out = {static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    }

    // Tap and drag place their events by adding to a start frame, which a time in seconds does not
    // give.
    bool NeedsFrame(const char* verb) {
        if (m_When.inSeconds) return Fail(std::string(verb) + " needs a frame number, not seconds");
        return true;
    }

    std::string Finger(InputEventType type) {
        const char* usage = type == InputEventType::FingerDown   ? "WHEN down FINGER X Y"
                            : type == InputEventType::FingerMove ? "WHEN move FINGER X Y"
                                                                 : "WHEN up FINGER [X Y]";
        const size_t args = m_Words.size() - 2;
        // Only a lift may leave out its position: "20 up 0" lifts finger 0 where the script last
        // put it.
        const bool countOk = type == InputEventType::FingerUp ? (args == 1 || args == 3) : args == 3;
        if (!countOk) return std::string("expected \"") + usage + "\"";
        int finger = 0;
        Vector2 p;
        if (!ParseFinger(2, finger)) return m_Error;
        if (args == 3 && !ParsePoint(3, p)) return m_Error;
        if (type == InputEventType::FingerDown)
            m_Script.Down(m_When, finger, p);
        else if (type == InputEventType::FingerMove)
            m_Script.Move(m_When, finger, p);
        else if (args == 3)
            m_Script.Up(m_When, finger, p);
        else
            m_Script.Up(m_When, finger);
        return {};
    }

    std::string Cancel() {
        int finger = 0;
        if (!ArgCount(1, 1, "WHEN cancel FINGER") || !ParseFinger(2, finger)) return m_Error;
        m_Script.Cancel(m_When, finger);
        return {};
    }

    std::string Tap() {
        int finger = 0;
        Vector2 p;
        if (!ArgCount(3, 3, "FRAME tap FINGER X Y") || !NeedsFrame("tap") || !ParseFinger(2, finger) ||
            !ParsePoint(3, p))
            return m_Error;
        m_Script.Tap(m_When.frame, finger, p);
        return {};
    }

    std::string Drag() {
        int finger = 0;
        Vector2 p;
        if (!ArgCount(4, 4, "FRAME drag FINGER X Y FRAMES") || !NeedsFrame("drag") ||
            !ParseFinger(2, finger) || !ParsePoint(3, p))
            return m_Error;
        std::optional<long long> frames = ParseInteger(m_Words[5]);
        if (!frames || *frames < 1 || *frames > InputScript::kMaxDragFrames)
            return "bad step count \"" + Shown(m_Words[5]) + "\": expected a whole number from 1 to " +
                   std::to_string(InputScript::kMaxDragFrames);
        // DragTo would only log a warning and skip the drag; checking here makes it an error with
        // a line number. The position must come from an earlier line of the script, whatever the
        // times on the lines say.
        if (!m_Script.GetLastPosition(finger))
            return "drag of finger " + std::to_string(finger) + " before the script put it anywhere";
        m_Script.DragTo(m_When.frame, finger, p, static_cast<int>(*frames));
        return {};
    }

    std::string Key() {
        if (!ArgCount(2, 2, "WHEN key NAME down|up")) return m_Error;
        std::optional<KeyCode> key = KeyCodeFromName(m_Words[2]);
        if (!key) return "unknown key \"" + Shown(m_Words[2]) + "\"";
        if (EqualsIgnoringCase(m_Words[3], "down"))
            m_Script.KeyDown(m_When, *key);
        else if (EqualsIgnoringCase(m_Words[3], "up"))
            m_Script.KeyUp(m_When, *key);
        else
            return "bad key action \"" + Shown(m_Words[3]) + "\": expected down or up";
        return {};
    }

    // The layout depends on the action: a move has its point in words 3 and 4, a press or release
    // has the button in word 3 and the point in words 4 and 5. "5 mouse down left 10 20" gives
    // button 0 at (10, 20).
    std::string Mouse() {
        if (m_Words.size() < 3)
            return "expected \"WHEN mouse move X Y\" or \"WHEN mouse down|up BUTTON X Y\"";
        std::string_view action = m_Words[2];
        Vector2 p;
        if (EqualsIgnoringCase(action, "move")) {
            if (!ArgCount(3, 3, "WHEN mouse move X Y") || !ParsePoint(3, p)) return m_Error;
            m_Script.MouseMove(m_When, p);
            return {};
        }
        const bool down = EqualsIgnoringCase(action, "down");
        if (!down && !EqualsIgnoringCase(action, "up"))
            return "bad mouse action \"" + Shown(action) + "\": expected move, down or up";
        if (!ArgCount(4, 4, "WHEN mouse down|up BUTTON X Y")) return m_Error;
        int button = -1;
        std::string_view b = m_Words[3];
        if (EqualsIgnoringCase(b, "left") || b == "0")
            button = 0;
        else if (EqualsIgnoringCase(b, "right") || b == "1")
            button = 1;
        else if (EqualsIgnoringCase(b, "middle") || b == "2")
            button = 2;
        else
            return "bad mouse button \"" + Shown(b) + "\": expected left, right, middle or 0, 1, 2";
        if (!ParsePoint(4, p)) return m_Error;
        if (down)
            m_Script.MouseDown(m_When, button, p);
        else
            m_Script.MouseUp(m_When, button, p);
        return {};
    }

    std::string Wheel() {
        Vector2 steps;
        // The steps go through ParsePoint, so they share the limit for coordinates and its "bad
        // position" message.
        if (!ArgCount(2, 2, "WHEN wheel DX DY") || !ParsePoint(2, steps)) return m_Error;
        m_Script.Wheel(m_When, steps);
        return {};
    }

    std::string Text() {
        if (m_Words.size() < 3) return "expected \"WHEN text WORDS\"";
        std::string typed;
        // The words are joined again with single spaces, so wider gaps and tabs are lost: "5 text
        // a    b" types "a b".
        for (size_t i = 2; i < m_Words.size(); ++i) {
            if (i > 2) typed += ' ';
            typed.append(m_Words[i]);
        }
        m_Script.Type(m_When, typed);
        return {};
    }

    InputScript& m_Script;
    const std::vector<std::string_view>& m_Words;
    // Holds a placeholder until ParseWhen succeeds; Run calls no event method before that.
    InputScript::When m_When{0};
    std::string m_Error;
};

}  // namespace

// Entries stay in the order they were added, not in order of time. A cancel is left out of the
// last positions because its event carries no real position, and storing that would overwrite the
// place a later drag starts from.
InputScript& InputScript::Add(When when, const InputEvent& event) {
    m_Events.push_back({when, event});
    switch (event.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
            m_LastPositions[event.fingerId] = event.position;
            break;
        default:
            break;
    }
    return *this;
}

InputScript& InputScript::Down(When when, int finger, Vector2 position) {
    return Add(when, InputEvent::FingerDown(finger, position));
}
InputScript& InputScript::Move(When when, int finger, Vector2 position) {
    return Add(when, InputEvent::FingerMove(finger, position));
}
InputScript& InputScript::Up(When when, int finger, Vector2 position) {
    return Add(when, InputEvent::FingerUp(finger, position));
}
// A finger the script has not placed yet is lifted at a default Vector2.
InputScript& InputScript::Up(When when, int finger) {
    return Up(when, finger, GetLastPosition(finger).value_or(Vector2{}));
}
InputScript& InputScript::Cancel(When when, int finger) {
    return Add(when, InputEvent::FingerCancel(finger));
}

// The lift goes into the following frame, so Tap(12, ...) presses in frame 12 and lifts in frame
// 13.
InputScript& InputScript::Tap(long long frame, int finger, Vector2 position) {
    Down(frame, finger, position);
    return Up(frame + 1, finger, position);
}

// Adds moves only; the press and the lift are separate calls. The steps fill startFrame to
// startFrame + frames - 1: from (100, 0) to (200, 0) in 4 frames from frame 12, x is 125, 150, 175
// and 200 in frames 12 to 15.
InputScript& InputScript::DragTo(long long startFrame, int finger, Vector2 to, int frames) {
    std::optional<Vector2> last = GetLastPosition(finger);
    if (!last) {
        Log(LogLevel::Warning, "input script: drag of finger " + std::to_string(finger) +
                                   " before the script put it anywhere; ignored");
        return *this;
    }
    if (frames < 1) frames = 1;
    const Vector2 from = *last;
    const Vector2 span = to - from;
    // Starts at 1 because the finger is already at the starting point. The last step uses the
    // target itself, so rounding cannot leave the finger beside it.
    for (int i = 1; i <= frames; ++i) {
        // Multiply before dividing, so whole-pixel steps stay exact.
        Vector2 p = i == frames ? to : from + span * static_cast<float>(i) / static_cast<float>(frames);
        Move(startFrame + i - 1, finger, p);
    }
    return *this;
}

InputScript& InputScript::KeyDown(When when, KeyCode key) {
    return Add(when, InputEvent::KeyDown(key));
}
InputScript& InputScript::KeyUp(When when, KeyCode key) {
    return Add(when, InputEvent::KeyUp(key));
}
InputScript& InputScript::KeyTap(long long frame, KeyCode key) {
    KeyDown(frame, key);
    return KeyUp(frame + 1, key);
}
// Splits text that is too long for one event into several with the same time, in order: 40 ASCII
// characters become events of 31 and 9. Each pass removes what the event really took, so a code
// point that did not fit opens the next one. The stop at zero bytes also keeps the loop from
// running forever.
InputScript& InputScript::Type(When when, std::string_view text) {
    while (!text.empty()) {
        const InputEvent e = InputEvent::Text(text);
        const size_t n = e.GetText().size();
        if (n == 0) break;  // a NUL byte: nothing after it is text
        Add(when, e);
        text.remove_prefix(n);
    }
    return *this;
}
InputScript& InputScript::MouseMove(When when, Vector2 position) {
    return Add(when, InputEvent::MouseMove(position));
}
InputScript& InputScript::MouseDown(When when, int button, Vector2 position) {
    return Add(when, InputEvent::MouseButtonDown(button, position));
}
InputScript& InputScript::MouseUp(When when, int button, Vector2 position) {
    return Add(when, InputEvent::MouseButtonUp(button, position));
}
InputScript& InputScript::Wheel(When when, Vector2 steps) {
    return Add(when, InputEvent::MouseWheel(steps));
}

// Answers from what has been added, not from what has been posted, so it works before the first
// Poll.
std::optional<Vector2> InputScript::GetLastPosition(int finger) const {
    auto it = m_LastPositions.find(finger);
    if (it == m_LastPositions.end()) return std::nullopt;
    return it->second;
}

// Goes on after a bad line, so one pass can report several errors and the returned script still
// holds the events of the good lines.
InputScript::ParseResult InputScript::Parse(std::string_view text, std::string_view sourceName) {
    ParseResult result;
    int lineNumber = 0;
    size_t pos = 0;
    // Position text.size() still counts as a line, possibly empty; reading the last line moves pos
    // one past it, which ends the loop.
    while (pos <= text.size() && result.errors.size() < kMaxErrors) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The comment is cut before the words are split, so a text event cannot type a '#'. In a
        // file with "\r\n" line ends the '\r' goes with the comment, or is removed by the next
        // check.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        std::string error = LineParser(result.script, words).Run();
        if (!error.empty()) {
            // Only the logging stops at this limit; later errors are still recorded in the result.
            if (result.errors.size() < kMaxLoggedErrors)
                Log(LogLevel::Warning,
                    std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + error);
            result.errors.push_back({lineNumber, std::move(error)});
        }
        // Checked after a whole line, so a drag or a long text may carry the script past the
        // limit; those events stay in it.
        if (result.script.GetEventCount() > kMaxEvents) {
            std::string message =
                "more than " + std::to_string(kMaxEvents) + " events; the rest of the script was not read";
            Log(LogLevel::Warning,
                std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + message);
            result.errors.push_back({lineNumber, std::move(message)});
            return result;
        }
    }
    // pos beyond the end means the last line was read, so nothing was left out and no message is
    // due.
    if (result.errors.size() >= kMaxErrors && pos <= text.size()) {
        std::string message = "too many errors; the rest of the script was not read";
        result.errors.push_back({lineNumber, message});
        Log(LogLevel::Warning, std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + message);
    }
    if (result.errors.size() > kMaxLoggedErrors)
        Log(LogLevel::Warning, std::string(sourceName) + ": " +
                                   std::to_string(result.errors.size() - kMaxLoggedErrors) +
                                   " more errors not shown");
    return result;
}

// A file that cannot be read gives an empty script and one error with line number 0, as it belongs
// to no line. Events hold their own copy of typed text, so the script does not need the file's
// content after Parse.
InputScript::ParseResult InputScript::LoadFile(const std::string& path) {
    FileReadResult read = FileSystem::ReadWholeFile(path, kMaxFileBytes);
    if (!read) {
        std::string message =
            read.missing ? "no input script at " + path : "cannot read input script: " + read.error;
        Log(LogLevel::Error, message);
        ParseResult failed;
        failed.errors.push_back({0, std::move(message)});
        return failed;
    }
    return Parse(*read.content, path);
}

// The first call sets the origin: if it comes at frame 100, an event for frame 12 is posted at
// frame 112. Events whose frame was skipped are posted late rather than lost, since the test is
// "reached", not "equal".
void InputScript::Poll(Input& input, const InputFrame& frame) {
    if (!m_Started) {
        m_Started = true;
        m_StartFrame = frame.frame;
        m_StartTime = frame.time;
    }
    const long long relFrame = frame.frame - m_StartFrame;
    const double relTime = frame.time - m_StartTime;
    // The list is not sorted by time, so the scan cannot stop at the first event that is not due.
    // With events for frames 5, 2 and 9, frame 2 posts the second while m_Next stays at 0; frame 5
    // posts the first and m_Next moves to 2. Events due together are posted in the order they were
    // added.
    for (size_t i = m_Next; i < m_Events.size(); ++i) {
        Entry& e = m_Events[i];
        if (e.posted) continue;
        const bool due =
            e.when.inSeconds ? relTime + kSecondsSlack >= e.when.seconds : relFrame >= e.when.frame;
        if (!due) continue;
        input.Post(e.event);
        e.posted = true;
    }
    while (m_Next < m_Events.size() && m_Events[m_Next].posted) ++m_Next;
}

// Counts the flags because m_Next alone would miss events posted ahead of an earlier one that
// still waits.
size_t InputScript::GetPostedCount() const {
    size_t n = 0;
    for (const Entry& e : m_Events) n += e.posted ? 1 : 0;
    return n;
}

// Keeps the events and the last finger positions; the next Poll sets a new origin, so the same
// script plays again from its start.
void InputScript::Rewind() {
    for (Entry& e : m_Events) e.posted = false;
    m_Next = 0;
    m_Started = false;
}

}  // namespace engine
