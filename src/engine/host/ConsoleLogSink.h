// The console's share of the log, fit for a person at a terminal: the engine's warnings
// and errors (to standard error) and the application's error lines (to standard output);
// the rest only when verbose. Colour markup becomes terminal colours when the stream is
// a terminal and is left out otherwise, so a pipe never sees markup.
#pragma once

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

class ConsoleLogSink : public ILogSink {
public:
    // Each stream's colours are decided once, from whether it is a terminal.
    ConsoleLogSink(bool verbose, std::FILE* appOut = stdout, std::FILE* engineOut = stderr);

    void Write(const LogRecord& record) override;
    // Whether a record reaches the console at all.
    bool Shows(const LogRecord& record) const;

private:
    bool m_Verbose;
    std::FILE* m_AppOut;
    std::FILE* m_EngineOut;
    bool m_AppColours;
    bool m_EngineColours;
};

// Writes text to out with its colour markup turned into terminal colour codes.
void WriteWithTerminalColours(std::FILE* out, std::string_view text);

}  // namespace engine
