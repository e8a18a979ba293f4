// Writes Ogg Vorbis with libvorbisenc: the project's tools make the built-in songs and
// effect sounds with it, and the audio tests make their fixtures.
#pragma once

#include <filesystem>
#include <vector>

namespace tools {

// Interleaved float frames to an Ogg Vorbis stream; empty on failure.
std::vector<unsigned char> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                           float quality = 0.5f);
bool WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}  // namespace tools
