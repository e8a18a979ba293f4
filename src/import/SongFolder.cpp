/*
 * Reads a community song folder into one CommunitySong. SongFolder::Read takes the ini first,
 * because its delay shifts every note, then the MIDI file, from which GuitarPart::Notes picks a
 * track and a difficulty, and last the list of stems. The stems are only located here, not
 * decoded. Bad numbers in the ini become warnings and the defaults stand, while a missing file, a
 * missing section or a chart without guitar notes refuses the whole folder.
 */
#include "import/SongFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/Tools.h"

namespace CarGame {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxValueBytes = 256;
constexpr double kMaxDelaySeconds = 600;
constexpr double kMaxSongSeconds = 24 * 3600;

// Returns a view into the same text, so it lives only as long as that text. It also takes off the
// '\r' of Windows line ends. The casts matter because isspace is undefined for the negative chars
// that UTF-8 bytes can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be a number: "12ms" stops before the end and fails, and "inf" or "nan" parse
// but are not finite. out may already be written when this returns false, so callers pass a
// scratch variable.
bool Number(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ReadFile(const fs::path& path, std::size_t maxBytes, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = path.filename().string() + ": missing or unreadable";
        return false;
    }
    if (size > maxBytes) {
        error = path.filename().string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly, so this mainly catches a file that could not be
    // opened, where the fail bit is set without the end-of-file bit.
    if (!in && !in.eof()) {
        error = path.filename().string() + ": unreadable";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SongIni> SongIni::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // A UTF-8 byte order mark would hide the '[' of a first line "[song]", and the section would
    // never be seen.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    SongIni ini;
    bool inSong = false, sawSong = false;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = Trim(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // Spaces and case do not matter: "[ Song ]" opens the section. Without a ']' find
            // gives npos, and the name runs to the end of the line.
            inSong = Lower(Trim(line.substr(1, line.find(']') - 1))) == "song";
            sawSong = sawSong || inSong;
            continue;
        }
        // Split at the first '=', so a value may hold more of them. Keys before or outside [song]
        // are passed over.
        const std::size_t eq = line.find('=');
        if (!inSong || eq == std::string_view::npos) continue;
        const std::string key = Lower(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        // Writes out only for a number within lo and hi; otherwise the caller's starting value
        // stands and the key goes into the warnings. "delay = 1500" gives 1.5 s, "delay = abc"
        // gives 0 and a warning. When a key is repeated, the last one decides, even if it falls
        // back to the default.
        auto number = [&](double& out, double lo, double hi) {
            double v = 0;
            if (Number(value, v) && v >= lo && v <= hi)
                out = v;
            else
                ini.warnings.push_back(key + " = " + std::string(value.substr(0, kMaxValueBytes)));
        };
        if (key == "name") {
            ini.name = value.substr(0, kMaxValueBytes);
        } else if (key == "artist") {
            ini.artist = value.substr(0, kMaxValueBytes);
        } else if (key == "delay") {
            double ms = 0;
            number(ms, -kMaxDelaySeconds * 1000, kMaxDelaySeconds * 1000);
            ini.delay = ms / 1000.0;
        } else if (key == "song_length") {
            double ms = 0;
            number(ms, 0, kMaxSongSeconds * 1000);
            ini.songLength = ms / 1000.0;
        } else if (key == "diff_guitar") {
            double d = -1;
            number(d, -1, 100);
            ini.diffGuitar = static_cast<int>(d);
        }
    }
    if (!sawSong) {
        error = "no [song] section";
        return std::nullopt;
    }
    return ini;
}

std::vector<HandNote> GuitarPart::Notes(const MidiFile& file, GuitarDifficulty wanted, double delay,
                                        GuitarDifficulty* used) {
    int track = file.FindTrack(kTrackName);
    if (track < 0 && file.format == 0) track = 0;
    if (track < 0) return {};
    auto count = [&](GuitarDifficulty d) {
        const int first = FirstNote(d);
        return std::count_if(file.notes.begin(), file.notes.end(), [&](const MidiNote& n) {
            return n.track == track && n.note >= first && n.note < first + kFrets;
        });
    };
    // The wanted difficulty, else the nearest, the easier first.
    const int w = static_cast<int>(wanted);
    // Searches outward from the wanted difficulty, lower side first. Hard (2) without notes tries
    // Medium (1), then Expert (3), then Easy (0). For() never asks for Expert, so in Read it is
    // reached only this way.
    GuitarDifficulty pick = wanted;
    bool found = false;
    for (int reach = 0; reach <= 3 && !found; ++reach)
        for (int d : {w - reach, w + reach})
            if (!found && d >= 0 && d <= 3 && count(static_cast<GuitarDifficulty>(d)) > 0) {
                pick = static_cast<GuitarDifficulty>(d);
                found = true;
            }
    if (used != nullptr) *used = pick;
    if (!found) return {};
    // Collected in a pass of their own, so the result does not depend on whether a phrase comes
    // before or after its notes in the file.
    std::vector<std::pair<std::int64_t, std::int64_t>> phrases;
    for (const MidiNote& n : file.notes)
        if (n.track == track && n.note == kStarPowerNote) phrases.push_back({n.startTick, n.endTick});
    const int first = FirstNote(pick);
    std::vector<HandNote> out;
    for (const MidiNote& n : file.notes) {
        if (n.track != track || n.note < first || n.note >= first + kFrets) continue;
        // Held: longer than an eighth note (a quarter of a second with SMPTE timing).
        const bool held = file.ticksPerQuarter > 0 ? n.endTick - n.startTick > file.ticksPerQuarter / 2
                                                   : n.end - n.start > 0.25;
        // The end of a phrase is exclusive: with a phrase from tick 960 to 1920, a note at 960 is
        // special and one at 1920 is not.
        const bool special = std::any_of(phrases.begin(), phrases.end(), [&](const auto& p) {
            return n.startTick >= p.first && n.startTick < p.second;
        });
        const double time = n.start + delay;
        // Medium starts at 72, so note 74 gets lane 3. A note that is not held ends at its own
        // start time. With 480 ticks a quarter, 240 ticks is not held and 241 is.
        out.push_back({time, n.note - first + 1, held ? n.end + delay : time, special});
    }
    return out;
}

bool SongFolder::Is(const fs::path& folder) {
    // With an error code the checks do not throw; a file that cannot be examined counts as absent.
    std::error_code ec;
    return fs::is_regular_file(folder / kIni, ec) && fs::is_regular_file(folder / kNotes, ec) &&
           fs::is_regular_file(folder / kSong, ec);
}

std::optional<CommunitySong> SongFolder::Read(const fs::path& folder, ImportDifficulty difficulty,
                                              std::string& error) {
    auto refuse = [&](std::string why) -> std::optional<CommunitySong> {
        error = std::move(why);
        Tools::Debug(GlobalEnum::DebugColor::Red, "song folder " + folder.string() + ": " + error);
        return std::nullopt;
    };
    std::string iniText, midiBytes;
    if (!ReadFile(folder / kIni, SongIni::kMaxBytes, iniText, error)) return refuse(error);
    std::string why;
    const std::optional<SongIni> ini = SongIni::Parse(iniText, why);
    if (!ini) return refuse(std::string(kIni) + ": " + why);
    for (const std::string& w : ini->warnings)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "song folder " + folder.string() + ": song.ini value left out: " + w);
    if (!ReadFile(folder / kNotes, MidiReader::kMaxBytes, midiBytes, error)) return refuse(error);
    const std::optional<MidiFile> midi = MidiReader::Read(
        std::span(reinterpret_cast<const std::uint8_t*>(midiBytes.data()), midiBytes.size()), why);
    if (!midi) return refuse(std::string(kNotes) + ": " + why);
    const GuitarDifficulty wanted = GuitarPart::For(difficulty);
    // Starts as wanted because Notes leaves it alone when the file has no guitar track.
    GuitarDifficulty used = wanted;
    CommunitySong song;
    song.notes = GuitarPart::Notes(*midi, wanted, ini->delay, &used);
    if (song.notes.empty()) return refuse(std::string(kNotes) + ": no notes of the guitar part");
    if (used != wanted)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "song folder " + folder.string() +
                         ": no guitar notes of the chosen difficulty, the nearest used");
    std::error_code ec;
    for (std::string_view stem : kStems)
        if (fs::is_regular_file(folder / stem, ec)) song.stems.push_back(folder / stem);
    // kStems lists song.ogg first, so if it is there it is at the front; a list that starts with
    // guitar.ogg means it has gone since the folder was recognised.
    if (song.stems.empty() || song.stems.front().filename() != kSong)
        return refuse(std::string(kSong) + ": missing");
    song.title = !ini->name.empty() ? ini->name : folder.filename().string();
    song.artist = ini->artist;
    song.songLength = ini->songLength;
    return song;
}

}  // namespace CarGame
