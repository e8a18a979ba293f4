/*
 * Sends a log record to one of two streams, picked by the record's origin, and either turns its
 * colour markup into terminal escape codes or strips it. Write asks Shows first, then uses the
 * stream and the colour flag that the constructor settled. The record's pieces go out one after
 * another, followed by a newline and a flush.
 */
#include "engine/host/ConsoleLogSink.h"

#include <unistd.h>

#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kReset = "\x1b[0m";

void Put(std::FILE* out, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
}

// The null test has to come first, because fileno needs a real stream.
bool IsTerminal(std::FILE* out) {
    return out != nullptr && ::isatty(::fileno(out)) == 1;
}

// "<color=#rrggbb..." as a 24-bit terminal colour; the reset when unreadable.
void PutColour(std::FILE* out, std::string_view tag) {
    unsigned rgb[3] = {0, 0, 0};
    const size_t hash = tag.find('#');
    // The '#' and six digits must fit: in "<color=#ff8000" the '#' is at 7 and the size is 14,
    // just enough.
    if (hash == std::string_view::npos || tag.size() < hash + 7) {
        Put(out, kReset);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Two digits per channel: for "#ff8000" the second round reads "80", which gives green
        // 128.
        const char* from = tag.data() + hash + 1 + 2 * i;
        if (std::from_chars(from, from + 2, rgb[i], 16).ec != std::errc()) {
            Put(out, kReset);
            return;
        }
    }
    // The longest code, with 255 in all three channels, is 19 characters, so it fits.
    char code[32];
    const int n = std::snprintf(code, sizeof code, "\x1b[38;2;%u;%u;%um", rgb[0], rgb[1], rgb[2]);
    if (n > 0) std::fwrite(code, 1, static_cast<size_t>(n), out);
}

}  // namespace

void WriteWithTerminalColours(std::FILE* out, std::string_view text) {
    while (!text.empty()) {
        const size_t open = text.find('<');
        if (open == std::string_view::npos) break;
        Put(out, text.substr(0, open));
        text.remove_prefix(open);
        if (text.starts_with("</color>")) {
            Put(out, kReset);
            text.remove_prefix(8);
        } else if (const size_t close = text.find('>');
                   text.starts_with("<color=") && close != std::string_view::npos) {
            PutColour(out, text.substr(0, close));
            text.remove_prefix(close + 1);
        } else {
            // A '<' that opens no known tag is written as it is. Dropping it shortens the text, so
            // the loop ends and "a < b" comes out unchanged.
            Put(out, text.substr(0, 1));
            text.remove_prefix(1);
        }
    }
    Put(out, text);
}

ConsoleLogSink::ConsoleLogSink(bool verbose, std::FILE* appOut, std::FILE* engineOut)
    : m_Verbose(verbose),
      m_AppOut(appOut),
      m_EngineOut(engineOut),
      m_AppColours(IsTerminal(appOut)),
      m_EngineColours(IsTerminal(engineOut)) {}

// Without verbose the threshold depends on the origin: a warning passes from the engine but not
// from the application.
bool ConsoleLogSink::Shows(const LogRecord& record) const {
    if (m_Verbose) return true;
    return record.origin == LogOrigin::Engine ? record.level >= LogLevel::Warning
                                              : record.level >= LogLevel::Error;
}

void ConsoleLogSink::Write(const LogRecord& record) {
    if (!Shows(record)) return;
    const bool engineLine = record.origin == LogOrigin::Engine;
    std::FILE* out = engineLine ? m_EngineOut : m_AppOut;
    const bool colours = engineLine ? m_EngineColours : m_AppColours;
    if (out == nullptr) return;
    // The engine's warnings and errors stand out by their level's colour.
    const bool tinted = colours && engineLine && record.level >= LogLevel::Warning;
    if (tinted) Put(out, record.level >= LogLevel::Error ? "\x1b[31m" : "\x1b[33m");
    if (engineLine) Put(out, LogTag(record.level));
    for (std::string_view piece : record.pieces) {
        if (colours)
            WriteWithTerminalColours(out, piece);
        else
            ForEachUnmarked(piece, [out](std::string_view part) { Put(out, part); });
    }
    if (tinted) Put(out, kReset);
    std::fputc('\n', out);
    // Flushed per record, so a line doesn't wait in the stream's buffer when the output is a pipe.
    std::fflush(out);
}

}  // namespace engine
