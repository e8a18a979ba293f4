// The log and its sinks: lines reach every installed sink in pieces; the console shows
// the engine's warnings and errors and the application's error lines (everything when
// verbose), with markup left out in a pipe and turned into colours on a terminal; the
// log file holds every line without markup and starts over before it passes its limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/host/ConsoleLogSink.h"
#include "engine/host/FileLogSink.h"
#include "engine_io/TestFiles.h"
#include "support/LogRecorder.h"

namespace {

using engine::LogLevel;
using engine::LogOrigin;

// The flush pushes out what the sink wrote, and the rewind goes back to the start; C also requires
// such a step between writing and reading the same stream. The loop ends at the first read that
// returns nothing.
std::string ReadAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    return text;
}

// Opens the file separately from the sink, so while the sink is still open it sees only what has
// already been flushed to the file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, EveryInstalledSinkGetsEachLineAndTheThresholdDropsOnlyEngineLines) {
    // The threshold is shared by the whole process, so it is kept here and put back below.
    const LogLevel threshold = engine::GetLogThreshold();
    testing_support::LogRecorder first;
    {
        // The inner scope removes this recorder while the first stays installed.
        testing_support::LogRecorder second;
        engine::Log(LogLevel::Info, "engine line");
        // The pieces arrive joined into one line without separators, and an empty piece adds
        // nothing.
        engine::LogApp(LogLevel::Debug, {"app ", "line", ""});
        engine::SetLogThreshold(LogLevel::Warning);
        engine::Log(LogLevel::Info, "dropped");
        // Debug is below the Warning threshold, but the threshold does not apply to application
        // lines.
        engine::LogApp(LogLevel::Debug, {"kept"});
        // Restored before the assertion, which leaves the test at once on failure and would
        // otherwise carry the threshold into later tests.
        engine::SetLogThreshold(threshold);
        ASSERT_EQ(second.lines.size(), 3u);
        EXPECT_EQ(second.lines[0].origin, LogOrigin::Engine);
        EXPECT_EQ(second.lines[0].text, "engine line");
        EXPECT_EQ(second.lines[1].origin, LogOrigin::App);
        EXPECT_EQ(second.lines[1].text, "app line");
        EXPECT_EQ(second.lines[2].text, "kept");
    }
    engine::Log(LogLevel::Warning, "after the second sink went");
    // The three lines both recorders got, plus the one logged after the second was gone.
    ASSERT_EQ(first.lines.size(), 4u);
    EXPECT_EQ(first.lines[3].text, "after the second sink went");
}

TEST(ConsoleLogSink, ShowsWarningsAndErrorLinesOnlyAndNeverMarkupInAPipe) {
    // One line and what the console must show for it in each mode.
    struct Case {
        LogOrigin origin;
        LogLevel level;
        const char* text;
        const char* quiet;    // what the console shows, empty: nothing
        const char* verbose;  // the same with --verbose
    };
    // Engine lines get a prefix with their level; application lines are shown as they are. Only
    // whole colour tags count as markup: in the last case <b> is another tag and <color=odd never
    // closes, so both stay as text.
    const Case cases[] = {
        {LogOrigin::Engine, LogLevel::Info, "window: GL", "", "[engine info] window: GL\n"},
        {LogOrigin::Engine, LogLevel::Warning, "no device", "[engine warning] no device\n",
         "[engine warning] no device\n"},
        {LogOrigin::Engine, LogLevel::Error, "lost", "[engine error] lost\n", "[engine error] lost\n"},
        {LogOrigin::App, LogLevel::Debug, "<color=#ff0000ff>Quorrand debug: loaded</color>", "",
         "Quorrand debug: loaded\n"},
        {LogOrigin::App, LogLevel::Error, "<color=#ff0000ff>Quorrand debug: cannot read</color>",
         "Quorrand debug: cannot read\n", "Quorrand debug: cannot read\n"},
        {LogOrigin::App, LogLevel::Error, "a <b> and <color=odd", "a <b> and <color=odd\n",
         "a <b> and <color=odd\n"},
    };
    for (const bool verbose : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (verbose ? " (verbose)" : ""));
            // New files for each case, so no output carries over. A temporary file is not a
            // terminal, which makes the sink treat it like a pipe.
            std::FILE* app = std::tmpfile();
            std::FILE* eng = std::tmpfile();
            ASSERT_TRUE(app && eng);
            engine::ConsoleLogSink sink(verbose, app, eng);
            const std::string_view pieces[] = {c.text};
            sink.Write(engine::LogRecord{c.origin, c.level, pieces});
            const std::string expected = verbose ? c.verbose : c.quiet;
            // The application's lines and the engine's go to separate streams, and the other one
            // must stay empty.
            EXPECT_EQ(ReadAll(c.origin == LogOrigin::App ? app : eng), expected);
            EXPECT_EQ(ReadAll(c.origin == LogOrigin::App ? eng : app), "");
            std::fclose(app);
            std::fclose(eng);
        }
    }
}

TEST(ConsoleLogSink, MarkupBecomesTerminalColours) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // ffff00 becomes 255;255;0, and the trailing alpha has no terminal counterpart. The < in 1<2
    // is plain text. A tag whose colour can't be read, like #zz, gives a reset in place of a
    // colour, and each closing tag gives a reset as well.
    engine::WriteWithTerminalColours(out, "<color=#ffff00ff>slow</color> 1<2 <color=#zz>x</color>");
    EXPECT_EQ(ReadAll(out), "\x1b[38;2;255;255;0mslow\x1b[0m 1<2 \x1b[0mx\x1b[0m");
    std::fclose(out);
}

TEST(FileLogSink, HoldsEveryLineWithoutMarkupAndStartsOverBeforeItsLimit) {
    testfiles::TempFolder dir;
    const std::string path = dir / "quorrand.log";
    constexpr size_t kLimit = 60;
    // The tags are pieces of their own, so the sink has to strip markup from a line that arrives
    // in parts.
    auto write = [](engine::FileLogSink& sink, LogOrigin origin, LogLevel level, std::string_view text) {
        const std::string_view pieces[] = {"<color=#ff0000ff>", text, "</color>"};
        sink.Write(engine::LogRecord{origin, level, pieces});
    };
    {
        engine::FileLogSink sink(path, kLimit);
        ASSERT_TRUE(sink.IsOpen()) << sink.Error();
        write(sink, LogOrigin::App, LogLevel::Debug, "first line of twenty");  // 21 bytes with its newline
        write(sink, LogOrigin::Engine, LogLevel::Info, "second");              // 21 bytes
        // 42 bytes so far, within the limit of 60, and readable while the sink is still open.
        EXPECT_EQ(ReadFile(path), "first line of twenty\n[engine info] second\n");
        // The file is changed before the line is written, so a line is never split between the two
        // files.
        write(sink, LogOrigin::App, LogLevel::Error, "third line, too long");  // 63: past 60
        EXPECT_EQ(ReadFile(path + ".1"), "first line of twenty\n[engine info] second\n");
        EXPECT_EQ(ReadFile(path), "third line, too long\n");
    }
    // Opened again, the file goes on; a second change replaces the old file.
    {
        // The 21 bytes already in the file must count: 21 + 22 = 43 fits, and another 22 makes 65,
        // which starts a new file. Counting from zero would give 44 and no change.
        engine::FileLogSink sink(path, kLimit);
        write(sink, LogOrigin::App, LogLevel::Debug, "fourth line of twenty");
        write(sink, LogOrigin::App, LogLevel::Debug, "fifth line, next file");
        EXPECT_EQ(ReadFile(path + ".1"), "third line, too long\nfourth line of twenty\n");
        EXPECT_EQ(ReadFile(path), "fifth line, next file\n");
    }
    // A file already past the limit is moved aside at opening.
    std::ofstream(path, std::ios::app) << std::string(2 * kLimit, 'x') << "\n";
    // The file now holds 22 + 121 = 143 bytes. It must move to the .1 name on opening, before any
    // line is written.
    engine::FileLogSink sink(path, kLimit);
    EXPECT_LT(std::filesystem::file_size(path), kLimit);
    EXPECT_GT(std::filesystem::file_size(path + ".1"), kLimit);
}

TEST(FileLogSink, AFolderThatCannotHoldTheFileSaysWhy) {
    engine::FileLogSink sink("/nonexistent-folder/quorrand.log");
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_FALSE(sink.Error().empty());
    const std::string_view pieces[] = {"nothing happens"};
    // Writing to a sink that never opened must simply return, as a log that can't be written
    // should not stop the program.
    sink.Write(engine::LogRecord{LogOrigin::App, LogLevel::Error, pieces});
}

}  // namespace
