// PNG files made byte by byte, so a test can build exactly the picture it needs: any
// header, any chunk order, damaged checksums, pixel data that does not match the header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One chunk: length, type, data and its CRC (the right one, or the given crc).
std::string PngChunk(std::string_view type, std::string_view data);
std::string PngChunkWithCrc(std::string_view type, std::string_view data, uint32_t crc);
// The IHDR chunk.
std::string PngHeaderChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                           uint8_t interlace = 0);
// The zlib stream of raw.
std::string Deflate(std::string_view raw);

// Signature, IHDR, the chunks before the data (palette, text, ...), one IDAT holding raw
// (filter bytes included) compressed, IEND.
std::string MakePng(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, std::string_view raw,
                    std::string_view chunksBeforeData = {}, uint8_t interlace = 0);
// An 8-bit RGBA picture, rows top-down, no filtering.
std::string RgbaPng(int width, int height, const std::vector<uint8_t>& rgba);
// An 8-bit RGB picture whose pixels are all zero, compressed as tightly as zlib goes
// (8192 x 8192 takes 196 KB), made without holding its pixels.
std::string ZeroRgbPng(uint32_t width, uint32_t height);

}  // namespace testing_support
