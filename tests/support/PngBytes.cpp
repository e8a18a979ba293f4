#include "support/PngBytes.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {
std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
}  // namespace

std::string PngChunkWithCrc(std::string_view type, std::string_view data, uint32_t crc) {
    return BigEndian(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) + BigEndian(crc);
}

std::string PngChunk(std::string_view type, std::string_view data) {
    const std::string body = std::string(type) + std::string(data);
    const auto crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return PngChunkWithCrc(type, data, crc);
}

std::string PngHeaderChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                           uint8_t interlace) {
    std::string data = BigEndian(width) + BigEndian(height);
    data += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
    return PngChunk("IHDR", data);
}

std::string Deflate(std::string_view raw) {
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
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba.data()) + static_cast<size_t>(y) * width * 4,
                   static_cast<size_t>(width) * 4);
    }
    return MakePng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 6, raw);
}

}  // namespace testing_support
