/*
 * Turns song files and community song folders into entries of the song library. CollectSongFiles
 * expands the inputs into single songs, and ImportFile takes one of them through decoding, beat
 * analysis, audio and cover storage, and chart making. Everything is built in a staging folder,
 * and a chart is accepted only when an autoplay run completes it, with simpler charts tried until
 * one does. Commit comes last, so a failure on the way leaves the song out of the library. The
 * outcome carries either the error or the figures that ToJson writes.
 */
#include "import/SongImporter.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/OggVorbisWriter.h"
#include "engine/host/FileSystem.h"
#include "engine/render/PngWriter.h"
#include "foundation/Tools.h"
#include "import/SongCover.h"
#include "import/SongDecoder.h"
#include "import/SongFolder.h"
#include "import/SongTags.h"
#include "music_analysis/Analysis.h"
#include "sdk/SongLibrary.h"

namespace CarGame {

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxFileBytes = uintmax_t{1} << 30;
constexpr float kOggQuality = 0.4f;
// Lower case, because HasSongExtension lowers the extension before comparing. The list is used
// only when a folder is searched; a file named directly goes to the decoder whatever its
// extension.
constexpr std::string_view kSongExtensions[] = {".ogg", ".oga", ".flac", ".wav", ".mp3", ".opus"};

// The song list's "hard" of an import difficulty: 1 Easy, 2 Hard, 3 Expert.
int HardOf(ImportDifficulty difficulty) {
    switch (difficulty) {
    case ImportDifficulty::Easy: return 1;
    case ImportDifficulty::Normal: return 2;
    case ImportDifficulty::Hard: return 3;
    }
    // Reached only by a value outside the enumerators, which is treated as Normal.
    return 2;
}

bool HasSongExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(std::begin(kSongExtensions), std::end(kSongExtensions), ext) != std::end(kSongExtensions);
}

// error is touched only on failure, so earlier text in it survives a successful write.
bool WriteBytes(const fs::path& path, const std::string& bytes, std::string& error) {
    engine::FileResult written = engine::FileSystem::WriteFileAtomic(path.string(), bytes);
    if (!written) error = written.error;
    return static_cast<bool>(written);
}

// Removes the staging folder unless the song was committed.
class StagingGuard {
public:
    // Keeps a reference, so the library must outlive the guard; ImportFile declares the library
    // first for that reason. Copying is deleted so that one folder is not discarded by two guards.
    StagingGuard(const sdk::SongLibrary& library, fs::path dir) : m_Library(library), m_Dir(std::move(dir)) {}
    ~StagingGuard() {
        if (!m_Dir.empty()) m_Library.Discard(m_Dir);
    }
    StagingGuard(const StagingGuard&) = delete;
    StagingGuard& operator=(const StagingGuard&) = delete;

private:
    const sdk::SongLibrary& m_Library;
    fs::path m_Dir;
};

// The stems of a song folder decoded and added together from their common start, as long
// as the longest; a stem that cannot be decoded refuses the song.
std::optional<DecodedSong> MixStems(const std::vector<fs::path>& stems, std::string& error) {
    // The mix is stereo whatever the stems are. Each part comes from Decode at the same rate, so
    // frame f is the same moment in all of them. Decode's default limits on length and silence
    // apply to each stem by itself.
    DecodedSong mix;
    mix.channels = 2;
    for (const fs::path& stem : stems) {
        std::optional<DecodedSong> part = SongDecoder::Decode(stem.string(), error);
        if (!part) {
            error = stem.filename().string() + ": " + error;
            return std::nullopt;
        }
        const size_t frames = part->Frames();
        // Only ever grows, filled with zeros: after a stem of 441000 frames, one of 529200 adds
        // 88200 silent frames to take its tail, and a shorter one leaves the length alone.
        if (mix.interleaved.size() < frames * 2) mix.interleaved.resize(frames * 2, 0.0f);
        // A mono stem has one sample a frame, which goes to both sides.
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < 2; ++c)
                mix.interleaved[2 * f + c] += part->interleaved[f * part->channels + (part->channels == 2 ? c : 0)];
    }
    // Clamped once after the last stem, not after each, so that the order of the stems cannot
    // change the sound: 0.7 + 0.6 - 0.5 gives 0.8, where clamping in between would give 0.5.
    for (float& s : mix.interleaved) s = std::clamp(s, -1.0f, 1.0f);
    return mix;
}

}  // namespace

std::string ImportOutcome::ToJson() const {
    nlohmann::json line;
    line["file"] = file;
    if (!ok) {
        line["error"] = error;
        // File names need not be valid UTF-8, and a strict dump would throw on them; replace puts
        // a substitute character instead. The indent of -1 keeps the result on one line.
        return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line["id"] = id;
    line["title"] = title;
    line["artist"] = artist;
    // Rounded for reading only: 127.956 is written as 127.96, while the field keeps its full
    // value.
    line["bpm"] = std::round(bpm * 100.0) / 100.0;
    line["seconds"] = std::round(seconds * 10.0) / 10.0;
    line["notes"] = chart.notes;
    line["obstacles"] = chart.obstacles;
    line["gold"] = chart.gold;
    line["cups"] = chart.cups;
    line["keys"] = chart.keys;
    line["doors"] = chart.doors;
    line["platforms"] = chart.platforms;
    line["cover"] = coverFromTags ? "tags" : "spectrum";
    line["simplified"] = simplify;
    line["validation_runs"] = validationRuns;
    line["validation"] = {{"result", validation.result},
                          {"hearts", validation.hearts},
                          {"notes", validation.notes},
                          {"score", validation.score}};
    line["import_s"] = std::round(importSeconds * 100.0) / 100.0;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> SongImporter::CollectSongFiles(const std::vector<std::string>& inputs,
                                                        std::vector<ImportOutcome>& refused) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        std::error_code ec;
        const fs::file_status status = fs::status(input, ec);
        if (fs::is_regular_file(status)) {
            files.push_back(input);
            continue;
        }
        // Tested before the general search, so that a song folder given directly stays one entry
        // and its stems are not listed.
        if (fs::is_directory(status) && SongFolder::Is(input)) {
            files.push_back(input);
            continue;
        }
        if (!fs::is_directory(status)) {
            ImportOutcome outcome;
            outcome.file = input;
            // A missing path can show up as an error code or as a not-found status, so both are
            // looked at.
            outcome.error = ec || !fs::exists(status) ? "no such file or folder" : "not a file or a folder";
            refused.push_back(std::move(outcome));
            continue;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            // Checked before each entry is added, so one input folder yields at most
            // kMaxFilesPerFolder songs. Links are skipped, and the iterator does not follow linked
            // folders by default, so the walk cannot go in circles.
            if (found.size() >= kMaxFilesPerFolder) break;
            if (it->is_directory(ec) && !it->is_symlink(ec) && SongFolder::Is(it->path())) {
                // A community song folder is one song, its stems not songs of their own.
                found.push_back(it->path().string());
                it.disable_recursion_pending();
            } else if (it->is_regular_file(ec) && !it->is_symlink(ec) && HasSongExtension(it->path()) &&
                       !SongFolder::Is(it->path().parent_path())) {
                found.push_back(it->path().string());
            }
        }
        // Directory order is unspecified, so each folder's finds are sorted by path. The inputs
        // themselves keep the order they were given in.
        std::sort(found.begin(), found.end());
        if (found.empty()) {
            ImportOutcome outcome;
            outcome.file = input;
            outcome.error = "no song files in this folder";
            refused.push_back(std::move(outcome));
        }
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// The order of steps matters: the id needs the decoded samples, the cover and chart need the mono
// mix or its analysis, and the check needs the stored audio and the record. Cheap refusals come
// before the staging folder exists.
ImportOutcome SongImporter::ImportFile(const std::string& path) const {
    const auto started = std::chrono::steady_clock::now();
    ImportOutcome out;
    out.file = path;
    // Returns a copy of out as filled so far, so a late failure still carries details such as id
    // and title. The path is cleaned for the log line but kept as given in file.
    auto fail = [&](const std::string& why) {
        out.ok = false;
        out.error = why;
        Tools::Debug(GlobalEnum::DebugColor::Red, "import: " + sdk::SongLibrary::CleanText(path) + ": " + why);
        return out;
    };
    std::error_code ec;
    std::string error;
    std::optional<DecodedSong> song;
    SongTags tags;
    std::vector<HandNote> handNotes;
    Progress(0.02f, "decoding");
    if (fs::is_directory(path, ec) && SongFolder::Is(path)) {
        // A community song folder: its hand-made notes, and its stems mixed into one.
        std::optional<CommunitySong> community = SongFolder::Read(path, m_Options.difficulty, error);
        if (!community) return fail(error);
        song = MixStems(community->stems, error);
        if (!song) return fail(error);
        tags.title = sdk::SongLibrary::CleanText(community->title);
        tags.artist = sdk::SongLibrary::CleanText(community->artist);
        handNotes = std::move(community->notes);
        if (handNotes.empty()) return fail("its notes.mid has no guitar notes");
    } else {
        if (!fs::is_regular_file(path, ec)) return fail("not a file");
        // If the size cannot be read, file_size returns the largest uintmax_t, which is over the
        // limit too, so that case is refused here as well.
        if (fs::file_size(path, ec) > kMaxFileBytes) return fail("too large for a song file");
        song = SongDecoder::Decode(path, error);
        if (!song) return fail(error);
        tags = SongTagReader::Read(path);
    }
    out.seconds = song->Seconds();
    // Only the decoded samples are handed over, so neither the tags nor the file name have a part
    // in the id.
    out.id = sdk::SongLibrary::IdForAudio(song->interleaved.data(), song->interleaved.size() * sizeof(float));
    // A path with a trailing slash has an empty filename: for "songs/Blue/" the parent path
    // "songs/Blue" is used, and the title falls back to "Blue".
    const fs::path named = fs::path(path).filename().empty() ? fs::path(path).parent_path() : fs::path(path);
    out.title = !tags.title.empty() ? tags.title : sdk::SongLibrary::CleanText(named.stem().string());
    if (out.title.empty()) out.title = "Song " + std::to_string(out.id);
    out.artist = tags.artist;

    Progress(0.15f, "finding the beats");
    // Kept until the end of the cover step, because FromSpectrum needs it after song has been
    // released.
    const std::vector<float> mono = song->Mono();
    const music_analysis::Analysis analysis = music_analysis::Analyze(mono.data(), mono.size(), DecodedSong::kRate);
    // Not covered by the decoder's own silence test: stems that each pass it can cancel each other
    // out when mixed.
    if (analysis.silent) return fail("the song is silent");
    out.bpm = analysis.bpm;

    const sdk::SongLibrary library(m_Options.libraryDir);
    const fs::path staging = library.BeginStaging(error);
    if (staging.empty()) return fail(error);
    // Placed right after the folder is made, so that each failing return from here on hands it to
    // Discard.
    StagingGuard guard(library, staging);

    Progress(0.25f, "storing the audio");
    const std::vector<unsigned char> ogg =
        tools::EncodeOggVorbis(song->interleaved, song->channels, DecodedSong::kRate, kOggQuality);
    if (ogg.empty()) return fail("the song could not be encoded");
    if (!WriteBytes(staging / sdk::SongLibrary::kStagedAudio, std::string(ogg.begin(), ogg.end()), error))
        return fail(error);
    // Frees the samples before the checks run: ten minutes of stereo are 26,460,000 frames of 8
    // bytes, about 212 MB. What later steps need from them, such as length, id and mono, is
    // already taken.
    song.reset();

    std::optional<engine::bounded_png::Picture> cover;
    if (!tags.cover.empty()) {
        cover = SongCover::Decode(tags.cover, error);
        if (!cover)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         "import: the embedded cover is refused (" + error + "); one is made from the song");
    }
    // Must be set before the fallback below fills cover, or it would be true for every song. An
    // embedded picture that is refused costs only a warning, not the import.
    out.coverFromTags = cover.has_value();
    if (!cover) cover = SongCover::FromSpectrum(mono, DecodedSong::kRate);
    if (!engine::PngWriter::Write((staging / sdk::SongLibrary::kStagedCover).string(), cover->width, cover->height,
                                  cover->pixels, error))
        return fail(error);

    // The same record serves the check's songs.json and the final Commit. Its bpm is kept within
    // 60 to 200, with 120 when none was found: 240 is stored as 200, while out.bpm still reports
    // 240.
    nlohmann::json record = {{"id", out.id},
                             {"level", 0},
                             {"name", out.title},
                             {"singer", out.artist},
                             {"section", 0},
                             {"song_type", 0},
                             {"unlock_type", 0},
                             {"unlock_num", 0},
                             {"hard", HardOf(m_Options.difficulty)},
                             {"tag", 1},
                             {"bpm", std::clamp(out.bpm > 0 ? out.bpm : 120.0, 60.0, 200.0)},
                             {"speed", 1.0},
                             {"card_type", nlohmann::json::array({1})},
                             {"cover", out.id}};

    // The validation run's own content folder (this song alone) and a fresh data folder
    // for each try, inside the staging folder so they go with it.
    const fs::path check = staging / "check";
    const fs::path content = check / "content";
    const std::string name = std::to_string(out.id);
    fs::create_directories(content / "charts", ec);
    fs::create_directories(content / "audio", ec);
    // A hard link saves writing the audio twice; where it cannot be made, copy_file tries again
    // and resets ec. A folder that could not be created above also shows up here, since both ways
    // then fail.
    fs::create_hard_link(staging / sdk::SongLibrary::kStagedAudio, content / "audio" / (name + ".ogg"), ec);
    if (ec) fs::copy_file(staging / sdk::SongLibrary::kStagedAudio, content / "audio" / (name + ".ogg"), ec);
    // ec is tested first, so the message comes from the step that failed.
    if (ec || !WriteBytes(content / "songs.json", nlohmann::json::array({record}).dump(), error))
        return fail("no room for the chart's check: " + (ec ? ec.message() : error));

    // Holds a pointer to analysis, which must stay alive through the loop. The hand notes are
    // moved in once and serve each try; they are empty for a plain song file.
    ChartRequest request{&analysis, m_Options.difficulty, std::move(handNotes), 0};
    // The upper bound is included: a maxSimplify of 3 allows four tries, starting at progress
    // 0.35, 0.50, 0.65 and 0.80. Each try overwrites the chart in the content folder but gets a
    // new data folder, so nothing saved by one run reaches the next.
    for (int step = 0; step <= m_Options.maxSimplify; ++step) {
        Progress(0.35f + 0.6f * static_cast<float>(step) / (m_Options.maxSimplify + 1), "checking the chart");
        request.simplify = step;
        out.chart = GenerateChart(request);
        out.simplify = step;
        if (!WriteBytes(content / "charts" / (name + ".json"), out.chart.json, error)) return fail(error);
        const fs::path data = check / ("data-" + std::to_string(step));
        out.validation = ValidationRun::Run(m_Options.runner, content.string(), data.string(), out.id);
        ++out.validationRuns;
        // A run that did not take place says nothing about the chart, so a simpler one is not
        // tried.
        if (!out.validation.ran) return fail(out.validation.error);
        if (out.validation.completed) break;
    }
    if (!out.validation.completed)
        return fail("autoplay could not complete the chart, even the gentlest (" + out.validation.result +
                    (out.validation.error.empty() ? "" : "; " + out.validation.error) + ")");
    // out.chart is still the one from the last try, which is the one that completed.
    if (!WriteBytes(staging / sdk::SongLibrary::kStagedChart, out.chart.json, error)) return fail(error);
    // Only the counts are needed from here on; ToJson does not write the chart itself.
    out.chart.json.clear();
    // The check folder lies inside staging, so it is removed before Commit is given that folder.
    fs::remove_all(check, ec);

    Progress(0.98f, "adding to the library");
    if (!library.Commit(staging, record, error)) return fail(error);
    // Set only after Commit has succeeded; ToJson relies on it to choose between the error and the
    // figures.
    out.ok = true;
    out.importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Progress(1.0f, "done");
    Tools::Debug(GlobalEnum::DebugColor::Green, "import: " + out.title + " is song " + name);
    return out;
}

}  // namespace CarGame
