#include "engine/assets/BoundedPng.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine::bounded_png {

namespace {

constexpr size_t kSignatureBytes = 8;
// The signature, then the first chunk, which must be IHDR: length, type, width, height.
constexpr size_t kHeaderBytes = kSignatureBytes + 16;

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// False, with the reason in fault, when the declared size is empty or too large.
bool WithinLimits(uint32_t width, uint32_t height, const Limits& limits, char (&fault)[160]) {
    const unsigned long long pixels = static_cast<unsigned long long>(width) * height;
    const unsigned long long side = limits.maxSide > 0 ? static_cast<unsigned long long>(limits.maxSide) : 0;
    if (width > 0 && height > 0 && width <= side && height <= side && pixels <= limits.maxPixels) return true;
    std::snprintf(fault, sizeof fault, "picture size %lux%lu outside 1..%d per side and %zu pixels",
                  static_cast<unsigned long>(width), static_cast<unsigned long>(height), limits.maxSide,
                  limits.maxPixels);
    return false;
}

// What libpng's callbacks reach: the bytes being read and the first fault's text. Plain
// data only, since a fault leaves through longjmp.
struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    char fault[160] = {};
};

void OnRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated picture data");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->fault, sizeof source->fault, "%s", message != nullptr ? message : "unknown fault");
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk that is skipped, say) change nothing we keep.
void OnWarning(png_structp, png_const_charp) {}

// Where a decode puts its pixels; owned outside the frame that longjmp leaves.
struct Target {
    Picture picture;
    std::vector<png_bytep> rows;
};

// Reads the whole picture into target as RGBA8; false with source.fault set on a fault.
// Only trivially destructible objects live in this frame, which a fault leaves by longjmp.
bool ReadPicture(png_structp png, png_infop info, const Limits& limits, Source& source, Target& target) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!WithinLimits(width, height, limits, source.fault)) return false;
    // Every colour type and depth becomes 8-bit RGBA.
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparency to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes || png_get_channels(png, info) != 4 ||
        png_get_bit_depth(png, info) != 8) {
        std::snprintf(source.fault, sizeof source.fault, "unsupported PNG pixel format");
        return false;
    }
    target.picture.width = static_cast<int>(width);
    target.picture.height = static_cast<int>(height);
    target.picture.pixels.resize(rowBytes * height);
    target.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) target.rows[y] = target.picture.pixels.data() + rowBytes * y;
    png_read_image(png, target.rows.data());
    return true;
}

class ReadStructs {
public:
    explicit ReadStructs(Source& source) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~ReadStructs() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

}  // namespace

std::optional<Picture> DecodeBounded(const uint8_t* data, size_t size, const Limits& limits, std::string* error) {
    auto refuse = [error](const char* why) -> std::optional<Picture> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    if (data == nullptr || size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0)
        return refuse("not a PNG picture");
    Source source;
    source.data = data;
    source.size = size;
    // The declared size is refused here with its numbers; libpng checks it again.
    if (size >= kHeaderBytes && std::memcmp(data + kSignatureBytes + 4, "IHDR", 4) == 0 &&
        !WithinLimits(BigEndian32(data + kSignatureBytes + 8), BigEndian32(data + kSignatureBytes + 12), limits,
                      source.fault))
        return refuse(source.fault);
    ReadStructs structs(source);
    if (structs.png == nullptr || structs.info == nullptr) return refuse("out of memory for the PNG reader");
    const int side = std::clamp(limits.maxSide, 1, INT_MAX);
    png_set_user_limits(structs.png, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side));
    png_set_chunk_malloc_max(structs.png, limits.maxChunkBytes);
    // Bounds how many ancillary chunks (text and the like) are kept.
    png_set_chunk_cache_max(structs.png, 64);
    png_set_read_fn(structs.png, &source, OnRead);
    Target target;
    if (!ReadPicture(structs.png, structs.info, limits, source, target)) return refuse(source.fault);
    return FitWithin(std::move(target.picture), limits.fitSide);
}

Picture FitWithin(Picture picture, int fitSide) {
    const int w = picture.width, h = picture.height;
    const int longer = std::max(w, h);
    if (fitSide <= 0 || longer <= fitSide) return picture;
    const auto scaled = [&](int length) {
        return std::max(1, static_cast<int>((static_cast<long long>(length) * fitSide + longer / 2) / longer));
    };
    Picture out;
    out.width = scaled(w);
    out.height = scaled(h);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    const uint8_t* src = picture.pixels.data();
    for (int oy = 0; oy < out.height; ++oy) {
        const int y0 = static_cast<int>(static_cast<long long>(oy) * h / out.height);
        const int y1 = static_cast<int>(static_cast<long long>(oy + 1) * h / out.height);
        for (int ox = 0; ox < out.width; ++ox) {
            const int x0 = static_cast<int>(static_cast<long long>(ox) * w / out.width);
            const int x1 = static_cast<int>(static_cast<long long>(ox + 1) * w / out.width);
            // Colour weighted by alpha, so see-through pixels lend the mean no colour.
            unsigned long long r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = src + (static_cast<size_t>(y) * w + x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4) {
                    r += static_cast<unsigned long long>(p[0]) * p[3];
                    g += static_cast<unsigned long long>(p[1]) * p[3];
                    b += static_cast<unsigned long long>(p[2]) * p[3];
                    a += p[3];
                }
            }
            const unsigned long long count = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            uint8_t* o = out.pixels.data() + (static_cast<size_t>(oy) * out.width + ox) * 4;
            o[0] = a > 0 ? static_cast<uint8_t>((r + a / 2) / a) : 0;
            o[1] = a > 0 ? static_cast<uint8_t>((g + a / 2) / a) : 0;
            o[2] = a > 0 ? static_cast<uint8_t>((b + a / 2) / a) : 0;
            o[3] = static_cast<uint8_t>((a + count / 2) / count);
        }
    }
    return out;
}

}  // namespace engine::bounded_png
