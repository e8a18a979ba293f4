// The input script's text format: a good file plays as written (frames and seconds,
// every kind of event), bad lines are reported with their numbers and skipped, and a
// missing file is an error, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// Collects what a script posts, frame by frame, without applying it.
class Recorder : public IInputSource {
public:
    explicit Recorder(InputScript& script) : m_Script(script) {}
    void Poll(Input& input, const InputFrame& frame) override {
        size_t before = input.GetPendingCount();
        m_Script.Poll(input, frame);
        for (size_t i = before; i < input.GetPendingCount(); ++i) frames.push_back(frame.frame);
    }
    std::vector<long long> frames;  // the frame of each posted event, in posting order

private:
    InputScript& m_Script;
};

std::vector<int> ErrorLines(const InputScript::ParseResult& r) {
    std::vector<int> lines;
    for (const auto& e : r.errors) lines.push_back(e.line);
    return lines;
}

}  // namespace

TEST(InputScript, AGoodScriptPlaysAsWritten) {
    const char* text =
        "# press, drag, release\n"
        "2 down 0 540 400\n"
        "3 drag 0 700 400 4   # four steps of 40 pixels\n"
        "\n"
        "7 up 0\r\n"
        "8 key Left down\n"
        "9 key left up\n"
        "10 mouse move 5 6\n"
        "10 mouse down left 5 6\n"
        "11 mouse up 0 5 6\n"
        "12 wheel 0 -1\n"
        "0.25s tap 1 10 10\n"  // seconds: rejected for tap, see the bad-lines test
        "0.25s down 1 10 10\n"
        "0.3s cancel 1\n";
    InputScript::ParseResult parsed = InputScript::Parse(text, "good.txt");
    ASSERT_EQ(ErrorLines(parsed), (std::vector<int>{12}));
    InputScript& script = parsed.script;
    EXPECT_EQ(script.GetEventCount(), 14u);  // the drag is four moves

    HeadlessHost host;  // 60 frames per second: 0.25 s is frame 15, 0.3 s frame 18
    Input& input = host.GetInput();
    input.AddSource(&script);
    std::vector<std::string> log;
    std::vector<float> dragDeltas;
    for (int f = 0; f < 20; ++f) {
        host.RunFrame();
        for (const Touch& t : input.GetTouches()) {
            if (t.fingerId == 0 && t.phase == TouchPhase::Moved) dragDeltas.push_back(t.deltaPosition.x);
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended ||
                t.phase == TouchPhase::Canceled)
                log.push_back(std::to_string(f) + " finger " + std::to_string(t.fingerId) + " " +
                              (t.phase == TouchPhase::Began   ? "began"
                               : t.phase == TouchPhase::Ended ? "ended"
                                                              : "canceled") +
                              " at " + std::to_string(int(t.position.x)));
        }
        if (input.GetKeyDown(KeyCode::Left)) log.push_back(std::to_string(f) + " Left down");
        if (input.GetKeyUp(KeyCode::Left)) log.push_back(std::to_string(f) + " Left up");
        if (input.GetMouseButtonDown(0)) log.push_back(std::to_string(f) + " mouse down");
        if (input.GetMouseButtonUp(0)) log.push_back(std::to_string(f) + " mouse up");
        if (input.GetMouseScrollDelta().y != 0.0f) log.push_back(std::to_string(f) + " wheel");
    }
    EXPECT_EQ(dragDeltas, (std::vector<float>{40, 40, 40, 40}));
    EXPECT_EQ(log,
              (std::vector<std::string>{"2 finger 0 began at 540", "7 finger 0 ended at 700", "8 Left down",
                                        "9 Left up", "10 mouse down", "11 mouse up", "12 wheel",
                                        "15 finger 1 began at 10", "18 finger 1 canceled at 10"}));
    EXPECT_TRUE(script.IsFinished());
    input.RemoveSource(&script);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumbersAndSkipped) {
    const char* text =
        "1 down 0 100 100\n"        // 1 good
        "banana\n"                  // 2 no event
        "x down 0 1 1\n"            // 3 bad time
        "-3 down 0 1 1\n"           // 4 negative frame
        "2 jump 0 1 1\n"            // 5 unknown event
        "2 down 0 1\n"              // 6 missing y
        "2 down zero 1 1\n"         // 7 bad finger
        "2 down -1 1 1\n"           // 8 negative finger
        "2 move 0 1 nan\n"          // 9 not a number
        "2 up 0 5\n"                // 10 half a position
        "2 key F13 down\n"          // 11 unknown key
        "2 key Left sideways\n"     // 12 bad action
        "2 mouse down thumb 1 1\n"  // 13 bad button
        "2 mouse fly\n"             // 14 bad mouse action
        "0.5s drag 0 1 1 3\n"       // 15 drag needs a frame
        "2 drag 0 1 1 0\n"          // 16 no steps
        "2 drag 7 1 1 3\n"          // 17 finger never placed
        "2 wheel 1\n"               // 18 one number
        "2 down 0 1 1 extra\n"      // 19 too many words
        "   # only a comment\n"     // 20 fine
        "3 up 0 100 100\n";         // 21 good
    InputScript::ParseResult r = InputScript::Parse(text, "bad.txt");
    std::vector<int> expected;
    for (int line = 2; line <= 19; ++line) expected.push_back(line);
    EXPECT_EQ(ErrorLines(r), expected);
    EXPECT_FALSE(r.ok());
    for (const auto& e : r.errors) EXPECT_FALSE(e.message.empty()) << "line " << e.line;
    EXPECT_NE(r.errors[3].message.find("unknown event \"jump\""), std::string::npos) << r.errors[3].message;
    EXPECT_NE(r.errors[9].message.find("unknown key \"F13\""), std::string::npos) << r.errors[9].message;

    // The good lines still play.
    EXPECT_EQ(r.script.GetEventCount(), 2u);
    HeadlessHost host;
    host.GetInput().AddSource(&r.script);
    host.RunFrames(2);
    EXPECT_EQ(host.GetInput().GetTouchCount(), 1);
    host.RunFrames(2);
    EXPECT_EQ(host.GetInput().GetTouch(0).phase, TouchPhase::Ended);
    host.GetInput().RemoveSource(&r.script);
}

TEST(InputScript, HostileFilesAreBounded) {
    std::string garbage;
    for (int i = 0; i < 500; ++i) garbage += "\x01\x02 \xff\n";
    InputScript::ParseResult r = InputScript::Parse(garbage);
    EXPECT_EQ(r.errors.size(), InputScript::kMaxErrors + 1);
    EXPECT_EQ(r.script.GetEventCount(), 0u);

    // Huge coordinates and endless drags are refused line by line.
    r = InputScript::Parse("0 down 0 1e30 1\n0 down 0 1 1\n1 drag 0 5 5 36001\n");
    EXPECT_EQ(ErrorLines(r), (std::vector<int>{1, 3}));

    // A script that asks for too many events stops being read.
    std::string longDrags = "0 down 0 1 1\n";
    for (int i = 0; i < 6; ++i) longDrags += "1 drag 0 5 5 36000\n";
    r = InputScript::Parse(longDrags);
    EXPECT_EQ(ErrorLines(r), (std::vector<int>{7}));
    EXPECT_LE(r.script.GetEventCount(), InputScript::kMaxEvents + InputScript::kMaxDragFrames);
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "input_script_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tap.txt").string();
    {
        std::ofstream out(path);
        out << "0 tap 0 5 5\n1 key Escape down\n";
    }
    InputScript::ParseResult loaded = InputScript::LoadFile(path);
    EXPECT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.script.GetEventCount(), 3u);

    InputScript::ParseResult missing = InputScript::LoadFile((dir / "absent.txt").string());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].line, 0);
    EXPECT_EQ(missing.script.GetEventCount(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(InputScript, CountsFramesFromTheFirstFrameItPlaysAndCanRewind) {
    HeadlessHost host;
    host.RunFrames(10);  // the script starts late
    InputScript script;
    script.KeyDown(0, KeyCode::Space).KeyUp(3, KeyCode::Space).KeyDown(InputScript::Seconds(0.1), KeyCode::A);
    Recorder recorder(script);
    host.GetInput().AddSource(&recorder);
    host.RunFrames(10);
    EXPECT_EQ(recorder.frames, (std::vector<long long>{10, 13, 16}));  // 0.1 s = 6 frames at 60 per second
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(script.GetPostedCount(), 3u);

    script.Rewind();
    EXPECT_FALSE(script.IsFinished());
    host.RunFrames(4);
    EXPECT_EQ(recorder.frames, (std::vector<long long>{10, 13, 16, 20, 23}));
    host.GetInput().RemoveSource(&recorder);
}
