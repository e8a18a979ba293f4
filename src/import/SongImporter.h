// Imports song files from outside into the player's library: decodes (resampling where
// needed), reads the tags and the cover, finds the beats and makes a chart, plays the
// chart once through the level runner's autopilot in a process of its own (simplifying
// it until autoplay completes it), stores the audio as OGG Vorbis and commits the song.
// Every outside path and tag is data: nothing from a file ever reaches a shell or names
// a file in the library. A song that fails leaves nothing behind in the library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import/ChartGenerator.h"
#include "import/ValidationRun.h"

namespace CarGame {

struct ImportOptions {
    std::string libraryDir;
    std::string runner;  // the headless level runner's executable
    ImportDifficulty difficulty = ImportDifficulty::Normal;
    // Gentler charts tried after the first when autoplay cannot complete it.
    int maxSimplify = 4;
    // Called with the share of one song's import done (0..1) and what it is doing.
    std::function<void(float, const std::string&)> progress;
};

struct ImportOutcome {
    std::string file;
    bool ok = false;
    int id = 0;
    std::string title;
    std::string artist;
    double bpm = 0.0;
    double seconds = 0.0;  // the song's length
    GeneratedChart chart;  // its figures (json cleared once stored)
    bool coverFromTags = false;
    int simplify = 0;       // the gentlest chart step that was needed
    int validationRuns = 0;
    ValidationResult validation;
    std::string error;
    double importSeconds = 0.0;

    // One JSON object on one line: the file, and the id, title, bpm and notes or the error.
    std::string ToJson() const;
};

class SongImporter {
public:
    explicit SongImporter(ImportOptions options) : m_Options(std::move(options)) {}

    // A song file, or a community song folder: its guitar part's notes of the chosen
    // difficulty are the chart's notes, the generator adds the rest around them, and its
    // stems are mixed into the one OGG stored.
    ImportOutcome ImportFile(const std::string& path) const;

    // The songs an import of these paths takes, in order: a file as it is, a community
    // song folder (song.ini, notes.mid, song.ogg) as one song, and below any other folder
    // the files with a song file's extension and the song folders (links not followed).
    // Paths that are neither come back as failed outcomes.
    static std::vector<std::string> CollectSongFiles(const std::vector<std::string>& inputs,
                                                     std::vector<ImportOutcome>& refused);
    static constexpr size_t kMaxFilesPerFolder = 10000;

private:
    void Progress(float share, const std::string& what) const {
        if (m_Options.progress) m_Options.progress(share, what);
    }
    ImportOptions m_Options;
};

}  // namespace CarGame
