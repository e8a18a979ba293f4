// Typed text and the frame's keyboard: text events keep their order with the key
// presses of the same frame, a long text is cut on a character boundary, scripts type,
// and more presses than a frame holds wait for the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// The frame's keyboard as "key:Name" and "text:..." entries.
std::vector<std::string> Keyboard(const Input& in) {
    std::vector<std::string> out;
    for (const InputEvent& e : in.GetKeyboardEvents())
        out.push_back(e.type == InputEventType::Text ? "text:" + std::string(e.GetText())
                                                     : "key:" + std::string(KeyCodeName(e.key)));
    return out;
}

}  // namespace

TEST(TypedText, ArrivesInOrderWithTheKeyPressesOfItsFrame) {
    HeadlessHost host;
    Input& in = host.GetInput();
    in.Post(InputEvent::Text("ab"));
    in.Post(InputEvent::KeyDown(KeyCode::Backspace));
    in.Post(InputEvent::KeyUp(KeyCode::Backspace));  // waits a frame: held for at least one
    in.Post(InputEvent::Text("c"));
    in.Post(InputEvent::KeyDown(KeyCode::PageDown));
    host.RunFrame();
    EXPECT_EQ(Keyboard(in), (std::vector<std::string>{"text:ab", "key:Backspace", "text:c", "key:PageDown"}));
    host.RunFrame();
    EXPECT_TRUE(Keyboard(in).empty()) << "a release and a held key are no presses";
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Backspace));
}

TEST(TypedText, ALongTextIsCutBeforeTheCharacterThatWouldNotFit) {
    // 30 ASCII bytes, then a three-byte character that would end at byte 33.
    const std::string text = std::string(30, 'x') + "\xE2\x82\xAC" + "tail";
    const InputEvent e = InputEvent::Text(text);
    EXPECT_EQ(e.GetText(), std::string(30, 'x'));
    // A script sends all of it, in as many events as it takes.
    InputScript script;
    script.Type(0, text);
    ASSERT_EQ(script.GetEventCount(), 2u);
    HeadlessHost host;
    Input& in = host.GetInput();
    in.AddSource(&script);
    host.RunFrame();
    std::string typed;
    for (const InputEvent& t : in.GetKeyboardEvents()) typed += t.GetText();
    EXPECT_EQ(typed, text);
    in.RemoveSource(&script);
}

TEST(TypedText, ScriptsTypeTextAndNameEveryKey) {
    InputScript::ParseResult parsed = InputScript::Parse(
        "1 text Lovely   day\n"  // words one space apart
        "2 key PageUp down\n"
        "2 key ctrl down\n"
        "3 key Shift down\n"
        "3 key delete down\n"
        "4 text\n",  // no text: an error
        "typing.txt");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, 6);
    HeadlessHost host;
    Input& in = host.GetInput();
    in.AddSource(&parsed.script);
    std::vector<std::string> seen;
    for (int f = 0; f < 5; ++f) {
        host.RunFrame();
        for (const std::string& s : Keyboard(in)) seen.push_back(std::to_string(f) + " " + s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 text:Lovely day", "2 key:PageUp", "2 key:Ctrl", "3 key:Shift",
                                              "3 key:Delete"}));
    EXPECT_TRUE(in.IsCtrlHeld());
    EXPECT_TRUE(in.IsShiftHeld());
    in.RemoveSource(&parsed.script);
}

TEST(TypedText, PressesBeyondAFramesRoomWaitForTheNextFrameInOrder) {
    HeadlessHost host;
    Input& in = host.GetInput();
    const size_t extra = 3;
    for (size_t i = 0; i < Input::kMaxKeyboardEvents + extra; ++i) in.Post(InputEvent::Text(std::to_string(i)));
    host.RunFrame();
    ASSERT_EQ(in.GetKeyboardEvents().size(), Input::kMaxKeyboardEvents);
    EXPECT_EQ(in.GetKeyboardEvents().back().GetText(), std::to_string(Input::kMaxKeyboardEvents - 1));
    host.RunFrame();
    ASSERT_EQ(in.GetKeyboardEvents().size(), extra);
    EXPECT_EQ(in.GetKeyboardEvents().front().GetText(), std::to_string(Input::kMaxKeyboardEvents));
}
