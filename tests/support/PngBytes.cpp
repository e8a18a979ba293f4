/*
 * Joins big-endian numbers, chunk types, data and checksums into PNG files held in strings, with
 * no check that the header fits the pixel bytes. RgbaPng puts a filter byte before its rows and
 * hands them to MakePng, which compresses the whole buffer in one call. ZeroRgbPng feeds zlib one
 * row at a time instead, so only the compressed bytes pile up in memory.
 */
#include "support/PngBytes.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {
// The string holds 4 bytes even when some are zero: 13 becomes 0, 0, 0, 13.
std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
}  // namespace

std::string PngChunkWithCrc(std::string_view type, std::string_view data, uint32_t crc) {
    return BigEndian(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) + BigEndian(crc);
}

std::string PngChunk(std::string_view type, std::string_view data) {
    // The CRC covers the type and the data but not the length field, so the two are joined first.
    const std::string body = std::string(type) + std::string(data);
    const auto crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return PngChunkWithCrc(type, data, crc);
}

std::string PngHeaderChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                           uint8_t interlace) {
    std::string data = BigEndian(width) + BigEndian(height);
    // The two zeros are the compression and filter methods; with them the header data is 13 bytes
    // long.
    data += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
    return PngChunk("IHDR", data);
}

std::string Deflate(std::string_view raw) {
    // compressBound gives the worst-case size; compress2 then overwrites size with the bytes
    // really written, and the string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

std::string MakePng(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, std::string_view raw,
                    std::string_view chunksBeforeData, uint8_t interlace) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngHeaderChunk(width, height, bitDepth, colourType, interlace) +
           std::string(chunksBeforeData) + PngChunk("IDAT", Deflate(raw)) + PngChunk("IEND", "");
}

std::string RgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, meaning its bytes are stored as they are.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba.data()) + static_cast<size_t>(y) * width * 4,
                   static_cast<size_t>(width) * 4);
    }
    return MakePng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 6, raw);
}

std::string ZeroRgbPng(uint32_t width, uint32_t height) {
    // One row is a filter byte and 3 bytes a pixel, so a width of 2 takes 7 bytes. The same buffer
    // serves for every row.
    const std::string row(1 + size_t{width} * 3, '\0');
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit failed");
    std::string data;
    char out[1 << 16];
    // The loop runs one pass beyond the last row; that pass gives zlib no input and finishes the
    // stream.
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A completely filled output buffer may mean that zlib holds more, so deflate is called
        // again until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngHeaderChunk(width, height, 8, 2) + PngChunk("IDAT", data) +
           PngChunk("IEND", "");
}

}  // namespace testing_support
