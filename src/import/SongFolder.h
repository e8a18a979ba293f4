// Community song folders, the layout five-fret guitar rhythm games share: song.ini (the
// song's name, artist and timing), notes.mid (the hand-made chart, one MIDI track a
// part) and song.ogg with optional guitar.ogg and rhythm.ogg stems. The guitar part's
// notes of one difficulty become hand notes in the lane of their fret.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/ChartGenerator.h"
#include "import/MidiReader.h"

namespace CarGame {

// The keys of song.ini's [song] section that the import uses.
struct SongIni {
    std::string name;
    std::string artist;
    double delay = 0;                   // seconds; every note is placed this much later
    double songLength = 0;              // seconds; 0 when not given
    int diffGuitar = -1;                // the guitar part's difficulty, -1 when not given
    std::vector<std::string> warnings;  // values that could not be read and were left out

    static constexpr std::size_t kMaxBytes = 64u << 10;
    // Reads the text of song.ini; nullopt with `error` when it is no song.ini at all
    // (too large, or without a [song] section).
    static std::optional<SongIni> Parse(std::string_view text, std::string& error);
};

// The guitar part's difficulties: each has five note numbers, one a fret.
enum class GuitarDifficulty { Easy, Medium, Hard, Expert };

class GuitarPart {
public:
    static constexpr std::string_view kTrackName = "PART GUITAR";
    static constexpr int kStarPowerNote = 116;
    static constexpr int kFrets = 5;
    // The lowest note number of a difficulty (its first fret).
    static constexpr int FirstNote(GuitarDifficulty d) {
        return d == GuitarDifficulty::Easy     ? 60
               : d == GuitarDifficulty::Medium ? 72
               : d == GuitarDifficulty::Hard   ? 84
                                               : 96;
    }
    static GuitarDifficulty For(ImportDifficulty d) {
        return d == ImportDifficulty::Easy     ? GuitarDifficulty::Easy
               : d == ImportDifficulty::Normal ? GuitarDifficulty::Medium
                                               : GuitarDifficulty::Hard;
    }

    // The part's notes of the difficulty as hand notes, `delay` seconds later: lane = fret
    // + 1 (a chord gives a note on each of its frets), held notes longer than an eighth
    // keep their end, notes within a star power phrase are special. A difficulty with no
    // notes gives way to the nearest that has some (`used` says which). Empty when the
    // file has no guitar part (a format-0 file's one track counts as it).
    static std::vector<HandNote> Notes(const MidiFile& file, GuitarDifficulty wanted, double delay,
                                       GuitarDifficulty* used = nullptr);
};

// A community song folder read whole: what the import needs to make a song of it.
struct CommunitySong {
    std::string title;
    std::string artist;
    std::vector<HandNote> notes;
    std::vector<std::filesystem::path> stems;  // song.ogg first, then guitar.ogg and rhythm.ogg where present
    double songLength = 0;                     // seconds from song.ini, 0 when not given
};

class SongFolder {
public:
    static constexpr std::string_view kIni = "song.ini";
    static constexpr std::string_view kNotes = "notes.mid";
    static constexpr std::string_view kSong = "song.ogg";
    static constexpr std::string_view kStems[] = {"song.ogg", "guitar.ogg", "rhythm.ogg"};

    // A folder holding song.ini, notes.mid and song.ogg.
    static bool Is(const std::filesystem::path& folder);
    // Reads the folder; nullopt with `error` naming the file and the reason. Logs a Red
    // line for a refused folder and a Yellow one for each value left out.
    static std::optional<CommunitySong> Read(const std::filesystem::path& folder, ImportDifficulty difficulty,
                                             std::string& error);
};

}  // namespace CarGame
