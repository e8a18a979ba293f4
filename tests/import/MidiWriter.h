// A small Standard MIDI File writer for the import's tests: a tempo track and named
// tracks of notes, written with running status and note-ons of velocity 0 as releases,
// as real files often are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace test_midi {

struct Note {
    int tick;
    int note;
    int length;  // ticks
};

struct Track {
    std::string name;
    std::vector<Note> notes;
};

struct Tempo {
    int tick;
    double bpm;
};

inline void Vlq(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = v & 0x7f;
        v >>= 7;
    } while (v > 0);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
}

inline void Big(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    Big(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<std::uint8_t> TrackBody(const Track& t) {
    std::vector<std::uint8_t> b;
    if (!t.name.empty()) {
        Vlq(b, 0);
        b.push_back(0xff);
        b.push_back(0x03);
        Vlq(b, static_cast<std::uint32_t>(t.name.size()));
        b.insert(b.end(), t.name.begin(), t.name.end());
    }
    // (tick, off-before-on, note): releases at a tick come before new notes there.
    std::vector<std::tuple<int, int, int>> events;
    for (const Note& n : t.notes) {
        events.push_back({n.tick, 1, n.note});
        events.push_back({n.tick + n.length, 0, n.note});
    }
    std::sort(events.begin(), events.end());
    int tick = 0;
    bool status = false;
    for (const auto& [at, on, note] : events) {
        Vlq(b, static_cast<std::uint32_t>(at - tick));
        tick = at;
        if (!status) b.push_back(0x90);  // running status from here on
        status = true;
        b.push_back(static_cast<std::uint8_t>(note));
        b.push_back(on ? 100 : 0);
    }
    Vlq(b, 0);
    b.insert(b.end(), {0xff, 0x2f, 0x00});
    return b;
}

// A format-1 file: the tempo map in its first track, then the tracks given.
inline std::vector<std::uint8_t> Write(int ticksPerQuarter, const std::vector<Tempo>& tempos,
                                       const std::vector<Track>& tracks) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> header;
    Big(header, 1, 2);
    Big(header, static_cast<std::uint32_t>(tracks.size() + 1), 2);
    Big(header, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    Chunk(out, "MThd", header);
    std::vector<std::uint8_t> map;
    int tick = 0;
    for (const Tempo& t : tempos) {
        Vlq(map, static_cast<std::uint32_t>(t.tick - tick));
        tick = t.tick;
        map.insert(map.end(), {0xff, 0x51, 0x03});
        Big(map, static_cast<std::uint32_t>(60e6 / t.bpm + 0.5), 3);
    }
    Vlq(map, 0);
    map.insert(map.end(), {0xff, 0x2f, 0x00});
    Chunk(out, "MTrk", map);
    for (const Track& t : tracks) Chunk(out, "MTrk", TrackBody(t));
    return out;
}

}  // namespace test_midi
