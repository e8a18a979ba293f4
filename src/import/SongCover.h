// The cover of an imported song: the picture embedded in its tags (JPEG or PNG), decoded
// within the same bounds as every cover from outside and scaled to the size covers are
// shown at; or, for a song without one, a picture made from the song's own spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BoundedPng.h"

namespace CarGame {

class SongCover {
public:
    static constexpr int kSide = 512;
    static constexpr size_t kMaxPixels = size_t{2048} * 2048;
    static constexpr int kMadeSide = 256;

    // The embedded picture, or none with the reason in error (not JPEG or PNG, damaged,
    // larger than kMaxPixels).
    static std::optional<engine::bounded_png::Picture> Decode(const std::vector<uint8_t>& bytes, std::string& error);
    // A kMadeSide square: time runs left to right, pitch bottom to top, loudness is
    // brightness, and the hue follows the song's own brightest band.
    static engine::bounded_png::Picture FromSpectrum(const std::vector<float>& mono, int sampleRate);

private:
    static std::optional<engine::bounded_png::Picture> DecodeJpeg(const std::vector<uint8_t>& bytes,
                                                                  std::string& error);
};

}  // namespace CarGame
