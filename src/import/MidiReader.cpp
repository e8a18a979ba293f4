/*
 * Turns the bytes of a MIDI file into notes with start and end in seconds. Read checks the header,
 * walks the chunks and hands the body of each track to ReadTrack, which appends notes and tempo
 * changes to one shared MidiFile, timed in ticks. After the last track Read sorts the tempos, adds
 * up the second at which each begins and converts the notes through Seconds; this has to wait,
 * because a tempo change in one track also governs the notes of the others. Bytes is the cursor
 * under both, and its failure flag stays set, so several reads can share one check of Ok.
 */
#include "import/MidiReader.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace CarGame {

namespace {

// A cursor over the file that never reads past its end: a short read fails it.
class Bytes {
public:
    Bytes(std::span<const std::uint8_t> data) : m_Data(data) {}
    bool Ok() const { return m_Ok; }
    bool AtEnd() const { return m_Pos >= m_Data.size(); }
    std::size_t Left() const { return m_Data.size() - m_Pos; }
    std::uint8_t Byte() {
        if (m_Pos >= m_Data.size()) {
            m_Ok = false;
            return 0;
        }
        return m_Data[m_Pos++];
    }
    // At the end this gives 0 without failing the cursor; the failure shows at the next Byte.
    std::uint8_t Peek() const { return m_Pos < m_Data.size() ? m_Data[m_Pos] : 0; }
    std::uint32_t Big(int count) {
        std::uint32_t v = 0;
        // The most significant byte comes first, and the result has room for four.
        for (int i = 0; i < count; ++i) v = (v << 8) | Byte();
        return v;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    std::uint32_t Vlq() {
        // The high bit says that another byte follows: 81 48 gives (1 << 7) | 0x48 = 200. A fourth
        // byte with that bit still set fails the cursor.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            v = (v << 7) | (b & 0x7f);
            if ((b & 0x80) == 0) return v;
        }
        m_Ok = false;
        return 0;
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        // Comparing n with what is left, instead of adding it to m_Pos, keeps a huge length from
        // wrapping round. A failure moves to the end, so a loop on AtEnd stops.
        if (n > Left()) {
            m_Ok = false;
            m_Pos = m_Data.size();
            return {};
        }
        const auto s = m_Data.subspan(m_Pos, n);
        m_Pos += n;
        return s;
    }

private:
    std::span<const std::uint8_t> m_Data;
    std::size_t m_Pos = 0;
    bool m_Ok = true;
};

// Appends one track's events to file; on false, error is set and Read refuses the whole file.
// trackNames must already have a slot for the track. The events count carries on from the tracks
// before, so the limit covers the file as a whole.
bool ReadTrack(std::span<const std::uint8_t> data, int track, MidiFile& file, std::size_t& events,
               std::string& error) {
    Bytes in(data);
    std::int64_t tick = 0;
    std::uint8_t status = 0;
    // Notes sounding, by channel and note: first on, first off.
    std::map<std::pair<int, int>, std::vector<std::size_t>> open;
    while (!in.AtEnd()) {
        if (++events > MidiReader::kMaxEvents) {
            error = "too many events";
            return false;
        }
        // Each event's delta counts, even when the event itself is skipped, or the later notes
        // would come too early.
        tick += in.Vlq();
        // Only peeked at, because a byte below 0x80 is already the first data byte of a message
        // that reuses the last status. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and
        // another note-on, for note 3E.
        std::uint8_t b = in.Peek();
        if (b & 0x80) {
            in.Byte();
            if (b < 0xf0) status = b;  // running status holds channel messages only
        } else if (status == 0) {
            error = "a data byte without a status in track " + std::to_string(track);
            return false;
        } else {
            b = status;
        }
        if (b == 0xff) {
            const std::uint8_t type = in.Byte();
            const std::span<const std::uint8_t> body = in.Take(in.Vlq());
            if (!in.Ok()) break;
            // The tick reached here becomes the end of notes still sounding; bytes after this
            // event are ignored.
            if (type == 0x2f) break;  // end of track
            if (type == 0x03 && file.trackNames[static_cast<std::size_t>(track)].empty())
                file.trackNames[static_cast<std::size_t>(track)].assign(
                    body.begin(), body.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(body.size(), MidiReader::kMaxNameBytes)));
            if (type == 0x51 && body.size() == 3) {
                // Three bytes, high one first: 07 A1 20 is 500000 microseconds a quarter note, or
                // 120 beats a minute. Zero is dropped, as it would make time stand still.
                const int us = (body[0] << 16) | (body[1] << 8) | body[2];
                if (us > 0) file.tempos.push_back({tick, us});
            }
            continue;
        }
        if (b == 0xf0 || b == 0xf7) {
            in.Take(in.Vlq());
            continue;
        }
        if (b >= 0xf0) {
            error = "an unknown system message in track " + std::to_string(track);
            return false;
        }
        const int kind = b >> 4, channel = b & 0x0f;
        const int d1 = in.Byte();
        // Kinds 0xc and 0xd carry a single data byte; reading a second would swallow the start of
        // the next event.
        const int d2 = kind == 0xc || kind == 0xd ? 0 : in.Byte();
        if (!in.Ok()) break;
        if ((d1 | d2) & 0x80) {
            error = "a data byte out of range in track " + std::to_string(track);
            return false;
        }
        // A note-on with velocity 0 falls through to the note-off branch. The map holds indices
        // because pointers into file.notes would dangle when it grows.
        if (kind == 0x9 && d2 > 0) {
            open[{channel, d1}].push_back(file.notes.size());
            MidiNote n;
            n.track = track;
            n.channel = channel;
            n.note = d1;
            n.velocity = d2;
            n.startTick = tick;
            n.endTick = -1;
            file.notes.push_back(n);
        } else if (kind == 0x8 || kind == 0x9) {
            // An off for a note that is not sounding is ignored.
            auto it = open.find({channel, d1});
            if (it != open.end() && !it->second.empty()) {
                file.notes[it->second.front()].endTick = tick;
                it->second.erase(it->second.begin());
            }
        }
    }
    if (!in.Ok()) {
        error = "track " + std::to_string(track) + " ends inside an event";
        return false;
    }
    // A note never released ends with its track.
    for (auto& [key, indices] : open)
        for (std::size_t i : indices) file.notes[i].endTick = tick;
    return true;
}

}  // namespace

// Finds the last tempo change at or before the tick and counts on from its second. With 480 ticks
// a quarter, 500000 from tick 0 and 250000 from tick 960, tick 1440 gives 1.0 + 480 * 250000 /
// (1e6 * 480) = 1.25.
double MidiFile::Seconds(std::int64_t tick) const {
    if (ticksPerQuarter <= 0) return smpteTicksPerSecond > 0 ? double(tick) / smpteTicksPerSecond : 0.0;
    if (tempos.empty() || tempoSeconds.size() != tempos.size()) return double(tick) * 0.5 / ticksPerQuarter;
    auto it = std::upper_bound(tempos.begin(), tempos.end(), tick,
                               [](std::int64_t t, const MidiTempo& m) { return t < m.tick; });
    const std::size_t i = it == tempos.begin() ? 0 : static_cast<std::size_t>(it - tempos.begin()) - 1;
    return tempoSeconds[i] +
           double(tick - tempos[i].tick) * tempos[i].microsPerQuarter / (1e6 * ticksPerQuarter);
}

int MidiFile::FindTrack(std::string_view name) const {
    for (std::size_t i = 0; i < trackNames.size(); ++i)
        if (trackNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<MidiFile> MidiReader::Read(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes >> 20) + " MB";
        return std::nullopt;
    }
    Bytes in(bytes);
    const std::span<const std::uint8_t> magic = in.Take(4);
    // Ok has to be tested first: a failed Take returns an empty span, which std::equal would
    // accept as a match.
    if (!in.Ok() || !std::equal(magic.begin(), magic.end(), "MThd")) {
        error = "not a MIDI file";
        return std::nullopt;
    }
    const std::uint32_t headerLength = in.Big(4);
    if (!in.Ok() || headerLength < 6 || headerLength > in.Left()) {
        error = "a broken MIDI header";
        return std::nullopt;
    }
    MidiFile file;
    file.format = static_cast<int>(in.Big(2));
    const std::uint32_t tracks = in.Big(2);
    const std::uint32_t division = in.Big(2);
    // A header may be longer than the six bytes read here; the rest is skipped so that the cursor
    // lands on the first chunk.
    in.Take(headerLength - 6);
    if (file.format != 0 && file.format != 1) {
        error = "MIDI format " + std::to_string(file.format) + " (only 0 and 1 are read)";
        return std::nullopt;
    }
    if (tracks == 0 || tracks > kMaxTracks || (file.format == 0 && tracks != 1)) {
        error = "MIDI track count " + std::to_string(tracks);
        return std::nullopt;
    }
    if (division & 0x8000) {
        // The high byte is the negative frame rate in two's complement: E7 28 gives 256 - 231 = 25
        // frames of 40 ticks, 1000 ticks a second.
        const int fps = 256 - static_cast<int>((division >> 8) & 0xff);
        const int perFrame = static_cast<int>(division & 0xff);
        if (fps <= 0 || perFrame == 0) {
            error = "a broken SMPTE division";
            return std::nullopt;
        }
        file.smpteTicksPerSecond = double(fps == 29 ? 29.97 : fps) * perFrame;
    } else if (division == 0) {
        error = "zero ticks a quarter note";
        return std::nullopt;
    } else {
        file.ticksPerQuarter = static_cast<int>(division);
    }
    file.trackNames.resize(tracks);
    std::size_t events = 0;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        const std::span<const std::uint8_t> id = in.Take(4);
        const std::uint32_t length = in.Big(4);
        if (!in.Ok() || length > in.Left()) {
            error = "track " + std::to_string(t) + " is cut short";
            return std::nullopt;
        }
        const std::span<const std::uint8_t> body = in.Take(length);
        if (!std::equal(id.begin(), id.end(), "MTrk")) {
            // The step back cancels the loop's ++t, so the chunk uses up no track number; at t = 0
            // the unsigned value wraps round and returns to 0. Counting the chunk as an event
            // bounds how many are skipped.
            --t;  // an unknown chunk: skipped, as the format asks
            if (++events > kMaxEvents) {
                error = "too many chunks";
                return std::nullopt;
            }
            continue;
        }
        if (!ReadTrack(body, static_cast<int>(t), file, events, error)) return std::nullopt;
    }
    // Stable, so of several changes at one tick the last one read stays last, and that is the one
    // Seconds picks.
    std::stable_sort(file.tempos.begin(), file.tempos.end(),
                     [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
    // Ticks before the first change need a tempo too; the default is 500000 microseconds a quarter
    // note.
    if (file.tempos.empty() || file.tempos.front().tick > 0)
        file.tempos.insert(file.tempos.begin(), MidiTempo{});
    file.tempoSeconds.assign(file.tempos.size(), 0.0);
    // With SMPTE timing the loop does not run and the zeros stay, as Seconds then leaves the tempo
    // map aside.
    for (std::size_t i = 1; i < file.tempos.size() && file.ticksPerQuarter > 0; ++i)
        file.tempoSeconds[i] =
            file.tempoSeconds[i - 1] + double(file.tempos[i].tick - file.tempos[i - 1].tick) *
                                           file.tempos[i - 1].microsPerQuarter / (1e6 * file.ticksPerQuarter);
    std::stable_sort(file.notes.begin(), file.notes.end(), [](const MidiNote& a, const MidiNote& b) {
        return std::tie(a.startTick, a.track, a.note) < std::tie(b.startTick, b.track, b.note);
    });
    for (MidiNote& n : file.notes) {
        n.start = file.Seconds(n.startTick);
        n.end = file.Seconds(n.endTick);
    }
    return file;
}

}  // namespace CarGame
