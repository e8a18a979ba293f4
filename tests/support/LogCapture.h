// Captures the game's log lines (those that would go to standard output without a sink)
// for one scope, through a log sink. Room is made up front, so capturing the lines of a
// code path that must not allocate allocates nothing either.
#pragma once

#include <string>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture : public engine::ILogSink {
public:
    LogCapture() {
        m_Text.reserve(1 << 16);
        engine::AddLogSink(this);
    }
    ~LogCapture() override { engine::RemoveLogSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const engine::LogRecord& record) override {
        if (m_Taken || record.origin != engine::LogOrigin::App) return;
        for (std::string_view p : record.pieces) m_Text.append(p);
        m_Text.push_back('\n');
    }
    // The application's lines so far, each ended by a newline; the capture ends.
    std::string Take() {
        m_Taken = true;
        engine::RemoveLogSink(this);
        return std::move(m_Text);
    }

private:
    std::string m_Text;
    bool m_Taken = false;
};

}  // namespace testing_support
