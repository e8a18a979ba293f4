// Reads Standard MIDI Files (format 0 and 1) as community song folders carry them: the
// notes of every track with their times in seconds through the file's tempo map, and
// the tracks' names. Bounded: a file that is too large, breaks its own lengths or holds
// too many events is refused with the reason, never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CarGame {

struct MidiNote {
    int track = 0;
    int channel = 0;
    int note = 0;
    int velocity = 0;
    std::int64_t startTick = 0;
    std::int64_t endTick = 0;
    double start = 0;  // seconds
    double end = 0;
};

// A tempo change: from tick on, a quarter note lasts microsPerQuarter.
struct MidiTempo {
    std::int64_t tick = 0;
    int microsPerQuarter = 500000;
};

struct MidiFile {
    int format = 0;
    int ticksPerQuarter = 0;              // 0 with SMPTE timing
    double smpteTicksPerSecond = 0;       // with SMPTE timing
    std::vector<std::string> trackNames;  // one a track, empty where a track has none
    std::vector<MidiTempo> tempos;        // by tick; the first at tick 0
    std::vector<double> tempoSeconds;     // the moment each tempo change starts
    std::vector<MidiNote> notes;          // by start, then track and note

    // Seconds of a tick through the tempo map (or the SMPTE rate).
    double Seconds(std::int64_t tick) const;
    // The index of the first track named `name`, or -1.
    int FindTrack(std::string_view name) const;
};

class MidiReader {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr std::size_t kMaxTracks = 512;
    static constexpr std::size_t kMaxEvents = 2'000'000;
    static constexpr std::size_t kMaxNameBytes = 256;

    // The file's notes and tempo map, or nullopt with `error` saying why.
    static std::optional<MidiFile> Read(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace CarGame
