// A log sink that keeps every line it is given, for tests that read log lines.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogRecorder : public engine::ILogSink {
public:
    struct Line {
        engine::LogOrigin origin;
        engine::LogLevel level;
        std::string text;  // the pieces joined, markup and all
    };

    LogRecorder() { engine::AddLogSink(this); }
    ~LogRecorder() override { engine::RemoveLogSink(this); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void Write(const engine::LogRecord& record) override {
        std::string text;
        for (std::string_view p : record.pieces) text += p;
        lines.push_back({record.origin, record.level, std::move(text)});
    }

    std::vector<Line> lines;
};

}  // namespace testing_support
