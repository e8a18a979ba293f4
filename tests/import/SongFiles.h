// Song files for the importer's tests, written with the same libraries that read them:
// any of the five formats through libsndfile, tags and embedded pictures through TagLib,
// JPEG pictures through libjpeg; and a scratch folder that removes itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace importtest {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return m_Path; }
    fs::path operator/(const std::string& name) const { return m_Path / name; }

private:
    fs::path m_Path;
};

enum class Format { Wav, Flac, Ogg, Mp3, Opus };
const char* Extension(Format format);

// A tone of hz (0 for silence) with a click on every beat at bpm (0 for none), seconds
// long, written in the format; false when the writer refuses.
bool WriteSong(const fs::path& path, Format format, int rate, int channels, double seconds, double hz, double bpm = 0);
// Raw frames as 16-bit WAV (or 8-bit unsigned when u8).
bool WriteFrames(const fs::path& path, int rate, int channels, const std::vector<float>& interleaved, bool u8 = false);

// Title, artist and (when picture is not empty) an embedded front cover.
bool WriteTags(const fs::path& path, Format format, const std::string& title, const std::string& artist,
               const std::vector<uint8_t>& picture, const std::string& mime);

// A width x height JPEG of a horizontal gradient from red to blue.
std::vector<uint8_t> MakeJpeg(int width, int height);

std::vector<uint8_t> ReadAll(const fs::path& path);
void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes);

}  // namespace importtest
