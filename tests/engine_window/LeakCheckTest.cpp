// Leak checking in the sanitizer build once a window has been opened and closed: what the
// GL driver leaves behind is suppressed, and a leak of our own is still reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine_window/WindowRig.h"

// LeakSanitizer's own check; present only in the sanitizer build.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// The leaked array's address, kept scrambled so that no word in memory points at it.
constexpr uintptr_t kScramble = 0x5a5a5a5a5a5a5a5aULL;
volatile uintptr_t g_Leaked = 0;

[[gnu::noinline]] void LeakAnArrayOnPurpose() {
    g_Leaked = reinterpret_cast<uintptr_t>(new int[64]) ^ kScramble;
}

}  // namespace

TEST(LeakCheck, SuppressesTheGlDriverButReportsALeakOfOurs) {
    if (__lsan_do_recoverable_leak_check == nullptr)
        GTEST_SKIP() << "leaks are checked in the sanitizer build";
    {
        engine::SdlHost host(wintest::SmallWindow(64, 64));
        OPEN_OR_SKIP(host);
        host.RunFrame();
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
        << "a leak other than the GL driver's, or one not suppressed";

    LeakAnArrayOnPurpose();
    testing::internal::CaptureStderr();
    const int found = __lsan_do_recoverable_leak_check();
    const std::string report = testing::internal::GetCapturedStderr();
    delete[] reinterpret_cast<int*>(g_Leaked ^ kScramble);
    EXPECT_NE(found, 0);
    EXPECT_THAT(report, testing::HasSubstr("256 byte(s)"));
    EXPECT_THAT(report, testing::HasSubstr("LeakAnArrayOnPurpose"));
}
