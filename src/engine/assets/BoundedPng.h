// Decodes PNG pictures that come from outside the program (a content folder, a download)
// into RGBA8 through libpng, within a memory budget: the declared size is checked against
// a pixel limit before any pixel is allocated, libpng's own chunk buffers are capped, every
// libpng fault ends in a refusal, and the picture is box-filtered down to the largest size
// it is shown at. The program's own packaged pictures go through PngDecoder instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::bounded_png {

struct Limits {
    // Widest and tallest declared picture read at all (libpng's user limits).
    int maxSide = 4096;
    // Most pixels (width x height as declared) decoded; the full-size pixels are the
    // peak of a decode, 4 bytes each.
    size_t maxPixels = size_t{2048} * 2048;
    // Largest allocation libpng may make for one chunk (text, colour profiles and other
    // chunks it buffers whole; picture data is streamed).
    size_t maxChunkBytes = size_t{1} << 20;
    // When positive, a picture with a side beyond it is scaled down, keeping its shape,
    // until its longer side is fitSide.
    int fitSide = 0;
};

// RGBA8 pixels, rows top-down, width * height * 4 bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The picture in data, or none (with the reason in error when given) for anything that
// is not a whole, valid PNG within limits. Never reads outside [data, data + size).
std::optional<Picture> DecodeBounded(const uint8_t* data, size_t size, const Limits& limits = {},
                                     std::string* error = nullptr);

// The picture scaled down by a box filter so that neither side exceeds fitSide, each
// pixel the alpha-weighted mean of the source pixels whose centres fall in it; a
// picture already within fitSide is returned as it is.
Picture FitWithin(Picture picture, int fitSide);

}  // namespace engine::bounded_png
