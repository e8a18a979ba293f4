// Captures standard output (the game's log) for one scope.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

class LogCapture {
public:
    LogCapture() { testing::internal::CaptureStdout(); }
    ~LogCapture() {
        if (!m_Taken) testing::internal::GetCapturedStdout();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // What was written so far; the capture ends.
    std::string Take() {
        m_Taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_Taken = false;
};

}  // namespace testing_support
