// Test fixtures for the audio tests: the project's Ogg Vorbis writer, small signal
// generators, header patches for broken files, and a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/OggVorbisWriter.h"

namespace audio_test {

using tools::EncodeOggVorbis;
using tools::WriteBytes;

// seconds of a sine of hz at amplitude, on channel `channel` of `channels` (the others silent),
// or on every channel when channel < 0.
std::vector<float> Sine(int rate, int channels, double seconds, double hz, float amplitude = 0.5f,
                        int channel = -1);

// Rewrites the sample rate in the identification header of an encoded stream and fixes
// the page checksum, for streams whose header claims what no encoder would write.
std::vector<unsigned char> WithHeaderRate(std::vector<unsigned char> ogg, unsigned rate);

// Rewrites the granule position (the end frame) of the last page, fixing its checksum.
std::vector<unsigned char> WithLastGranule(std::vector<unsigned char> ogg, long long granule);

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

}  // namespace audio_test
