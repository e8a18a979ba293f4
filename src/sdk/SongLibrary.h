// The player's own songs: a folder in the data folder (library/) with the layout of a
// content folder (songs.json, charts/, audio/, covers/). Library songs have ids of their
// own range, derived from their audio, so the same song imported again keeps its id and
// the save's records of it. songs.json is the commit point: a song is in the library once
// its record is there, and every change of the list is a temporary file renamed over it,
// so a writer killed at any moment leaves the list as it was or as it became.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class SongLibrary {
public:
    // Built-in songs have small ids; library ids are kFirstId + (hash mod kIdSpan), so the
    // largest is still an int.
    static constexpr int kFirstId = 1000000;
    static constexpr int kIdSpan = 1000000000;
    static constexpr size_t kMaxListBytes = size_t{8} << 20;
    static constexpr size_t kMaxSongs = 5000;
    static constexpr size_t kMaxTextBytes = 128;  // a song's name or singer

    static constexpr std::string_view kFolderName = "library";

    static bool IsLibraryId(long long id) { return id >= kFirstId && id < kFirstId + static_cast<long long>(kIdSpan); }
    // The id of a song whose decoded audio is these bytes (FNV-1a, 64 bits).
    static int IdForAudio(const void* data, size_t bytes);
    // text as a song's name: valid UTF-8 (bad bytes become '?'), no control characters,
    // at most kMaxTextBytes bytes cut at a character boundary, spaces trimmed.
    static std::string CleanText(std::string_view text);

    explicit SongLibrary(std::filesystem::path dir) : m_Dir(std::move(dir)) {}
    const std::filesystem::path& Dir() const { return m_Dir; }

    // The library's song records, a JSON array: each an object with a library id
    // (unique), a name, and its chart and audio present. Empty when there is no library;
    // empty with the reason in error when the list is broken (too large, not JSON, not an
    // array); single bad records are left out, each with a reason appended to error.
    nlohmann::json ReadSongs(std::string& error) const;

    // A fresh folder inside the library for one song's files while they are made
    // (removed again by Commit or Discard; one left by a killed import is removed by the
    // next BeginStaging). Empty with error when the library cannot be written.
    std::filesystem::path BeginStaging(std::string& error) const;
    // The file names Commit takes from a staging folder.
    static constexpr std::string_view kStagedAudio = "audio.ogg";
    static constexpr std::string_view kStagedChart = "chart.json";
    static constexpr std::string_view kStagedCover = "cover.png";  // optional
    // Moves the staged files of the song record (its "id") into place and then adds the
    // record to the list, replacing one of the same id. False with error, the list
    // unchanged, when anything fails.
    bool Commit(const std::filesystem::path& staging, const nlohmann::json& record, std::string& error) const;
    void Discard(const std::filesystem::path& staging) const;

    // Takes the song out of the list, then removes its files. False with error when it is
    // not a library song of this list or the list cannot be written.
    bool Remove(int id, std::string& error) const;

private:
    nlohmann::json Load(std::string& error, bool& broken) const;
    nlohmann::json ReadListForWrite(std::string& error, bool& ok) const;
    bool WriteList(const nlohmann::json& songs, std::string& error) const;

    std::filesystem::path m_Dir;
};

}  // namespace sdk
