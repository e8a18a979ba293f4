// Decodes a song file from outside (OGG Vorbis, FLAC, WAV, MP3, Opus: whatever libsndfile
// reads) into interleaved float frames at the rate the library stores, refusing what is
// not a song: not audio, cut short, silent, or longer than any song.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace CarGame {

struct DecodedSong {
    static constexpr int kRate = 44100;
    int channels = 0;  // 1 or 2
    std::vector<float> interleaved;

    size_t Frames() const { return channels > 0 ? interleaved.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return static_cast<double>(Frames()) / kRate; }
    // One channel, the mean of the two.
    std::vector<float> Mono() const;
};

struct DecodeLimits {
    double maxSeconds = 20.0 * 60.0;
    double minSeconds = 5.0;
    // Loudest sample below which a song counts as silent (about -66 dB).
    float silentPeak = 0.0005f;
};

class SongDecoder {
public:
    // The song in the file, or none with a reason fit for a player in error.
    static std::optional<DecodedSong> Decode(const std::string& path, std::string& error,
                                             const DecodeLimits& limits = {});
};

}  // namespace CarGame
