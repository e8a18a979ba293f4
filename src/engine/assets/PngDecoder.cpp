/*
 * Makes textures from PNG bytes either at once, through stb_image, or from the header alone.
 * Decode yields pixels; Placeholder and Deferred use ReadSize to learn the dimensions, and
 * Deferred also stores the file so that DecodeEncoded can later run it through Decode. Every path
 * holds the sides to 1..kMaxSide and reports failure through error with a null or false return.
 */
#include "engine/assets/PngDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened to unsigned before shifting, since a byte of 128 or more shifted by 24
// would overflow a signed int. Bytes 0, 0, 1, 0 give 256.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Takes long long so that both stb_image's int sizes and the header's full 32-bit values print
// exactly.
std::string SizeOutOfRange(long long width, long long height) {
    return "picture size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1.." +
           std::to_string(PngDecoder::kMaxSide);
}

// Call it straight after the stb_image call that failed, as a later failure replaces the text.
std::string Reason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown fault";
}
}  // namespace

// The signature is checked first because stb_image also reads other formats, which would otherwise
// be accepted here.
std::shared_ptr<Texture> PngDecoder::Decode(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a PNG picture";
        return nullptr;
    }
    // stb_image takes the length as an int, so a longer buffer must be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "picture file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the picture's description, which lets the size be checked before the full load
    // allocates any pixels.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        error = "unreadable PNG header: " + Reason();
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = SizeOutOfRange(width, height);
        return nullptr;
    }
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count, so the copy below multiplies by 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = "corrupt PNG: " + Reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    texture->releasePixelsAfterUpload = true;
    return texture;
}

// Writes width and height only on success. It looks at the first 24 bytes alone, so a file cut off
// after them still passes here and fails only when decoded.
bool PngDecoder::ReadSize(std::string_view bytes, int& width, int& height, std::string& error) {
    // Signature, then the IHDR chunk: length 13, type, width and height (big-endian).
    constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < sizeof kPngSignature || std::memcmp(p, kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a PNG picture";
        return false;
    }
    if (bytes.size() < kHeaderBytes || BigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        error = "unreadable PNG header: no IHDR chunk first";
        return false;
    }
    // The range is tested while the values are unsigned: 4294967295 is refused as too large, where
    // a cast to int first would have made it -1.
    const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide)) {
        error = SizeOutOfRange(w, h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// A texture of the picture's size from its header, without its pixels; null (and why)
// when the header cannot be read.
std::shared_ptr<Texture> SizedFromHeader(std::string_view bytes, std::string name, std::string& error) {
    int width = 0, height = 0;
    if (!PngDecoder::ReadSize(bytes, width, height, error)) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    return texture;
}

}  // namespace

std::shared_ptr<Texture> PngDecoder::Placeholder(std::string_view bytes, std::string name,
                                                 std::string& error) {
    std::shared_ptr<Texture> texture = SizedFromHeader(bytes, std::move(name), error);
    if (texture != nullptr) texture->isPlaceholder = true;
    return texture;
}

std::shared_ptr<Texture> PngDecoder::Deferred(std::string bytes, std::string name, std::string& error) {
    // Must come before the move below, because the header is read through a view of bytes.
    std::shared_ptr<Texture> texture = SizedFromHeader(bytes, std::move(name), error);
    if (texture == nullptr) return nullptr;
    texture->releasePixelsAfterUpload = true;
    texture->encoded = std::move(bytes);
    return texture;
}

// Meant for a texture made by Deferred. The file is taken out before decoding, so after a failure
// the texture has lost it, and a second call fails with "not a PNG picture".
bool PngDecoder::DecodeEncoded(Texture& texture, std::string& error) {
    const std::string encoded = std::move(texture.encoded);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    texture.encoded = {};
    const auto decoded = Decode(encoded, {}, error);
    if (!decoded) return false;
    // Width and height may already have been used, for instance to check atlas rectangles, so
    // pixels of another size are refused rather than the texture resized.
    if (decoded->width != texture.width || decoded->height != texture.height) {
        error = "picture decodes to " + std::to_string(decoded->width) + "x" +
                std::to_string(decoded->height) + ", its header said " + std::to_string(texture.width) + "x" +
                std::to_string(texture.height);
        return false;
    }
    texture.pixels = std::move(decoded->pixels);
    return true;
}

}  // namespace engine
