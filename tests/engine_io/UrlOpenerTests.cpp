/*
 * Checks which addresses the opener accepts and what its two modes do with them: LogOnly just
 * records an address, Launch starts a program with it. A small shell script plays the launcher and
 * writes down its arguments for comparison. Tests that expect a refusal or a failed start silence
 * the log first and set it back to Info afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/host/UrlOpener.h"
#include "engine_io/TestFiles.h"

namespace {

using engine::UrlOpener;

struct AddressCase {
    const char* address;
    bool allowed;
};

TEST(UrlOpenerTest, AcceptsOnlyWebAndFileAddresses) {
    const AddressCase cases[] = {
        {"https://play.example.test/store?id=1", true},
        {"HTTP://example.test", true},
        {"file:///tmp/policy.html", true},
        {"https://example.test/a b;rm -rf $(id)", true},  // harmless: never reaches a shell
        {"", false},
        {"https://", false},
        {"ftp://example.test", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/etc/passwd", false},
        {"example.test", false},
        {"https://example.test/\nsecond line", false},
        {"https://example.test/\x1b[31m", false},
    };
    for (const AddressCase& c : cases) {
        std::string reason;
        EXPECT_EQ(UrlOpener::IsAllowedAddress(c.address, &reason), c.allowed) << c.address;
        // A reason is given exactly when the address is refused, so an empty reason must go with
        // allowed being true.
        EXPECT_EQ(reason.empty(), c.allowed) << c.address << ": " << reason;
    }
    // The scheme and letters are acceptable; it is the length, 9008 characters, that gets this
    // refused.
    EXPECT_FALSE(UrlOpener::IsAllowedAddress("https://" + std::string(9000, 'a')));
}

TEST(UrlOpenerTest, HeadlessRunsRecordInsteadOfOpening) {
    engine::SetLogThreshold(engine::LogLevel::Silent);
    // The launcher path does not exist, so OpenUrl can succeed only if this mode never tries to
    // start it.
    UrlOpener opener(UrlOpener::Mode::LogOnly, "/nonexistent/launcher");
    EXPECT_TRUE(opener.OpenUrl("https://example.test/policy"));
    EXPECT_FALSE(opener.OpenUrl("mailto:someone@example.test"));
    engine::SetLogThreshold(engine::LogLevel::Info);
    EXPECT_EQ(opener.GetOpened(), std::vector<std::string>{"https://example.test/policy"});
}

// The launcher gets the address as its one argument, byte for byte, whatever shell
// characters it holds.
TEST(UrlOpenerTest, LaunchPassesTheAddressAsOneArgument) {
    testfiles::TempFolder dir;
    const std::string out = dir / "argv.txt";
    const std::string script = dir / "fake-open";
    // Writes the argument count and the first argument to a .part file, then renames it, so the
    // wait below cannot see a half-written argv.txt.
    testfiles::WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part' && mv '" +
                                     out + ".part' '" + out + "'\n");
    ::chmod(script.c_str(), 0755);

    UrlOpener opener(UrlOpener::Mode::Launch, script);
    const std::string address = "https://example.test/a b;echo \"x\" $(id) `id` 'q' *";
    ASSERT_TRUE(opener.OpenUrl(address));

    // The launcher is detached; wait (bounded) for it to have run.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testfiles::ReadText(out), "1\n" + address + "\n");
    EXPECT_EQ(opener.GetOpened(), std::vector<std::string>{address});
}

TEST(UrlOpenerTest, MissingLauncherIsReportedNotOpened) {
    engine::SetLogThreshold(engine::LogLevel::Silent);
    UrlOpener opener(UrlOpener::Mode::Launch, "/nonexistent/launcher");
    // The address is fine, so the false comes from the failed start, and the address is not
    // recorded.
    EXPECT_FALSE(opener.OpenUrl("https://example.test"));
    engine::SetLogThreshold(engine::LogLevel::Info);
    EXPECT_TRUE(opener.GetOpened().empty());
}

}  // namespace
