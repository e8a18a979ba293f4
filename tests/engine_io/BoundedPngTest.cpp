// The decoder of pictures from outside: every colour type and layout it must read, the
// hostile files it must refuse (declared sizes far beyond the data, broken streams,
// damaged checksums, cut-off files), its size limits, and the box filter that scales a
// picture down to the size it is shown at.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BoundedPng.h"
#include "support/PngBytes.h"

namespace {

using engine::bounded_png::DecodeBounded;
using engine::bounded_png::FitWithin;
using engine::bounded_png::Limits;
using engine::bounded_png::Picture;
using testing_support::Deflate;
using testing_support::MakePng;
using testing_support::PngChunk;
using testing_support::PngChunkWithCrc;
using testing_support::PngHeaderChunk;

// Stands in front of the chunks that the hostile cases put together by hand.
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Keeps the byte cast in one place. Called without limits it decodes under the defaults, and error
// is filled for the caller only when a pointer is passed.
std::optional<Picture> Decode(const std::string& png, const Limits& limits = {}, std::string* error = nullptr) {
    return DecodeBounded(reinterpret_cast<const uint8_t*>(png.data()), png.size(), limits, error);
}

// Takes ints so that values above 127 can be listed without casts. Appending one char at a time
// keeps zero bytes, which a C string would end at.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// The 5 x 5 RGB picture whose pixel (x, y) is (40x, 40y, x + y), as raw rows.
uint8_t Channel(int x, int y, int c) { return static_cast<uint8_t>(c == 0 ? 40 * x : c == 1 ? 40 * y : x + y); }

// Each row opens with a filter byte of 0, meaning the samples that follow are stored unfiltered.
// Five rows of 1 + 5 * 3 bytes make 80.
std::string GradientRows() {
    std::string raw;
    for (int y = 0; y < 5; ++y) {
        raw += '\0';
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) raw += static_cast<char>(Channel(x, y, c));
    }
    return raw;
}

// The same picture as Adam7 passes: each pass a sub-picture of its own rows.
std::string GradientInterlacedRows() {
    // A pass takes the pixels from (x0, y0) onwards, dx apart across and dy apart down.
    struct Pass {
        int x0, y0, dx, dy;
    };
    // The order is that of the format, since the decoder reads the passes one after another from a
    // single stream. At 5 x 5 they hold 1, 1, 2, 2, 3, 6 and 10 pixels, which is all 25, in 11
    // rows, so the stream is 75 + 11 = 86 bytes.
    const Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::string raw;
    for (const Pass& p : passes)
        for (int y = p.y0; y < 5; y += p.dy) {
            // A pass without columns has no rows in the stream, so it must not leave filter bytes
            // behind either.
            if (p.x0 >= 5) break;
            raw += '\0';
            for (int x = p.x0; x < 5; x += p.dx)
                for (int c = 0; c < 3; ++c) raw += static_cast<char>(Channel(x, y, c));
        }
    return raw;
}

// The expected output for both layouts of the gradient. RGB input has no alpha, so each pixel gets
// 255.
std::vector<uint8_t> GradientRgba() {
    std::vector<uint8_t> out;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) out.insert(out.end(), {Channel(x, y, 0), Channel(x, y, 1), Channel(x, y, 2), 255});
    return out;
}

// A file that must decode, with the exact size and RGBA bytes it must give.
struct Readable {
    const char* name;
    std::string png;
    int width, height;
    std::vector<uint8_t> rgba;
};

TEST(BoundedPngTest, EveryColourTypeAndLayoutBecomesRgba8) {
    // Entries 0 to 3 are red, green, blue and white.
    const std::string palette = PngChunk("PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    // Covers the first two entries only; entries past the end of tRNS stay opaque, so blue keeps
    // alpha 255 and green becomes see-through.
    const std::string transparency = PngChunk("tRNS", Bytes({255, 0}));
    // Pixel data starts each row with its filter byte. Samples under 8 bits are packed from the
    // high bit down: 0x18 at 2 bits is 00 01 10 00, so the three pixels use palette entries 0, 1
    // and 2, and the last two bits are padding. 0xA0 at 1 bit is 1010, giving white, black, white,
    // black. 16-bit samples keep their first byte, so 0x12 0x34 becomes 0x12. The two text chunks
    // show that trouble in a chunk the picture doesn't need must not cost the picture.
    const std::vector<Readable> cases = {
        {"RGB 8-bit", MakePng(2, 1, 8, 2, Bytes({0, 1, 2, 3, 250, 251, 252})), 2, 1, {1, 2, 3, 255, 250, 251, 252, 255}},
        {"RGBA 8-bit", MakePng(1, 1, 8, 6, Bytes({0, 9, 8, 7, 6})), 1, 1, {9, 8, 7, 6}},
        {"RGBA 16-bit keeps the high bytes",
         MakePng(1, 1, 16, 6, Bytes({0, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0x80, 0x01})), 1, 1,
         {0x12, 0xAB, 0x00, 0x80}},
        {"palette 2-bit with transparency", MakePng(3, 1, 2, 3, Bytes({0, 0x18}), palette + transparency), 3, 1,
         {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}},
        {"grey 1-bit", MakePng(4, 1, 1, 0, Bytes({0, 0xA0})), 4, 1,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey and alpha 8-bit", MakePng(2, 1, 8, 4, Bytes({0, 10, 20, 200, 255})), 2, 1,
         {10, 10, 10, 20, 200, 200, 200, 255}},
        {"grey 16-bit", MakePng(1, 1, 16, 0, Bytes({0, 0x7F, 0xFF})), 1, 1, {0x7F, 0x7F, 0x7F, 255}},
        {"interlaced", MakePng(5, 5, 8, 2, GradientInterlacedRows(), {}, 1), 5, 5, GradientRgba()},
        {"not interlaced, the same picture", MakePng(5, 5, 8, 2, GradientRows()), 5, 5, GradientRgba()},
        {"all-zero pixels", MakePng(3, 2, 8, 2, std::string(2 * (1 + 3 * 3), '\0')), 3, 2,
         {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"a damaged text chunk is skipped",
         MakePng(1, 1, 8, 2, Bytes({0, 5, 6, 7}), PngChunkWithCrc("tEXt", std::string("Title\0x", 7), 0x1234)), 1, 1,
         {5, 6, 7, 255}},
        {"a compressed text chunk inflating past the chunk limit is skipped",
         MakePng(1, 1, 8, 2, Bytes({0, 5, 6, 7}),
                 PngChunk("zTXt", std::string("Title\0\0", 7) + Deflate(std::string(size_t{8} << 20, 'a')))),
         1, 1, {5, 6, 7, 255}},
    };
    for (const Readable& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Picture> picture = Decode(c.png, {}, &error);
        // Asserted, not expected, because the lines below dereference the picture.
        ASSERT_TRUE(picture.has_value()) << error;
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->pixels, c.rgba);
    }
}

// A file that must be refused, and for which cause. Matching the cause matters: a file refused by
// some other check would otherwise pass unnoticed.
struct Hostile {
    const char* name;
    std::string png;
    const char* reason;  // a part of the error text
};

TEST(BoundedPngTest, HostileFilesAreRefusedWithTheReason) {
    // Two rows of one filter byte and two RGB pixels, 14 bytes in all.
    const std::string rows = Bytes({0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12});
    const std::string valid = MakePng(2, 2, 8, 2, rows);
    const std::string idat = PngChunk("IDAT", Deflate(rows));
    const std::string header = PngHeaderChunk(2, 2, 8, 2);
    const std::string end = PngChunk("IEND", "");
    // A chunk is 4 bytes of length, 4 of type, the data, then 4 of CRC. So header.substr(8, 13) is
    // the bare IHDR data, and idat without 12 bytes is the bare compressed stream, each wrapped
    // again with a wrong CRC. The cut-off file ends 12 bytes into IDAT, four bytes into its data.
    // The 2048 x 2048 picture gets 6145 bytes, which is one row: 1 + 2048 * 3.
    const std::vector<Hostile> cases = {
        {"not a PNG", "GIF89a and so on", "not a PNG picture"},
        {"only the signature", kSignature, "truncated"},
        {"a huge declared size with a few bytes of data", MakePng(8192, 8192, 8, 2, std::string(7, '\0')),
         "picture size 8192x8192 outside"},
        {"a side beyond any limit", MakePng(60000, 1, 8, 2, std::string(7, '\0')), "picture size 60000x1"},
        {"an empty side", MakePng(0, 4, 8, 2, ""), "picture size 0x4"},
        {"a declared size within limits with data for one row", MakePng(2048, 2048, 8, 2, std::string(6145, '\0')),
         "image data"},
        {"all-zero picture data", kSignature + header + PngChunk("IDAT", std::string(64, '\0')) + end,
         "compression"},
        {"no picture data", kSignature + header + end, "IEND"},
        {"a damaged header checksum", kSignature + PngChunkWithCrc("IHDR", header.substr(8, 13), 0) + idat + end,
         "CRC"},
        {"a damaged data checksum",
         kSignature + header + PngChunkWithCrc("IDAT", idat.substr(8, idat.size() - 12), 7) + end, "CRC"},
        {"cut off inside the picture data", valid.substr(0, kSignature.size() + header.size() + 12), "truncated"},
        {"a colour type that does not exist", MakePng(1, 1, 8, 5, Bytes({0, 1})), "IHDR"},
        {"a bit depth the colour type cannot have", MakePng(1, 1, 4, 2, Bytes({0, 1, 2})), "IHDR"},
        {"a palette picture without a palette", MakePng(1, 1, 8, 3, Bytes({0, 0})), "PLTE"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Decode(c.png, {}, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // No buffer at all is refused like any other bad input.
    EXPECT_FALSE(DecodeBounded(nullptr, 0).has_value());
}

TEST(BoundedPngTest, EveryCutOfAFileBeforeItsPixelsEndIsRefused) {
    const std::string png = MakePng(5, 5, 8, 2, GradientRows());
    // IEND has no data, so its 12 bytes are length, type and CRC.
    const size_t endOfData = png.size() - 12;  // IEND is the last 12 bytes
    for (size_t length = 0; length < png.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly that length, so a read past it is caught by the sanitizer.
        const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length));
        const std::optional<Picture> picture = DecodeBounded(cut.data(), cut.size());
        // The dividing line is the end of the IDAT chunk: a file whose IEND is missing or
        // incomplete still decodes, while one byte less of IDAT, even of its CRC, is refused.
        EXPECT_EQ(picture.has_value(), length >= endOfData);
        if (picture) {
            // A picture from a cut file must be complete, not partly filled.
            EXPECT_EQ(picture->pixels, GradientRgba());
        }
    }
}

// Both limits are inclusive and apply together: the side limit catches long thin pictures whose
// pixel count is small, the pixel limit those whose sides are each allowed.
TEST(BoundedPngTest, TheLimitsAreCountedAsDeclared) {
    Limits limits;
    limits.maxSide = 100;
    limits.maxPixels = 64 * 64;
    // All-zero rows of the full declared length, so a refusal can only come from the size and not
    // from missing data.
    const auto rows = [](int width, int height) { return std::string(height * (1 + width * 3), '\0'); };
    struct Case {
        int width, height;
        bool decoded;
    };
    // The pixel limit is 4096. 64 x 64 meets it exactly and 65 x 64 is 4160, too many. 100 x 40 is
    // 4000 with a side right at its limit, while 100 x 41 is 4100. 101 x 1 and 1 x 101 have few
    // pixels but a side too long.
    for (const Case& c : {Case{64, 64, true}, Case{65, 64, false}, Case{100, 40, true}, Case{101, 1, false},
                          Case{1, 101, false}, Case{100, 41, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        const std::optional<Picture> picture = Decode(MakePng(c.width, c.height, 8, 2, rows(c.width, c.height)),
                                                      limits, &error);
        EXPECT_EQ(picture.has_value(), c.decoded) << error;
        if (!c.decoded) {
            EXPECT_NE(error.find("picture size"), std::string::npos) << error;
        }
    }
    // The defaults: at most 2048 x 2048 pixels, 4096 a side.
    const Limits defaults;
    EXPECT_EQ(defaults.maxPixels, size_t{2048} * 2048);
    // 4096 x 1024 reaches both defaults at once, since it has exactly 2048 * 2048 pixels. 2049 x
    // 2048 is 2048 pixels over, though both sides are allowed.
    EXPECT_TRUE(Decode(MakePng(4096, 1024, 8, 2, rows(4096, 1024))).has_value());
    EXPECT_FALSE(Decode(MakePng(2049, 2048, 8, 2, rows(2049, 2048))).has_value());
}

// Repeats one RGBA value over the whole picture; rgba must hold four bytes for the buffer to fit
// the size.
Picture Uniform(int width, int height, std::vector<uint8_t> rgba) {
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i) p.pixels.insert(p.pixels.end(), rgba.begin(), rgba.end());
    return p;
}

TEST(BoundedPngTest, ThePictureIsBoxFilteredDownToTheSizeShown) {
    // Each output pixel is the mean of the block it covers.
    Picture blocks{4, 2, {10, 0, 0, 255, 30, 0, 0, 255, 0, 0, 100, 255, 0, 0, 100, 255,
                          50, 0, 0, 255, 70, 0, 0, 255, 0, 0, 200, 255, 0, 0, 200, 255}};
    // Each 2 x 2 block becomes one pixel: red (10 + 30 + 50 + 70) / 4 = 40 on the left, blue (100
    // + 100 + 200 + 200) / 4 = 150 on the right.
    Picture halved = FitWithin(blocks, 2);
    EXPECT_EQ(halved.width, 2);
    EXPECT_EQ(halved.height, 1);
    EXPECT_EQ(halved.pixels, (std::vector<uint8_t>{40, 0, 0, 255, 0, 0, 150, 255}));

    // A see-through pixel lends the mean no colour.
    Picture mixed{2, 2, {255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0}};
    // Colour is weighted by alpha, so the three green pixels with alpha 0 add nothing and red
    // stays 255. Alpha itself is a plain mean: 255 / 4 = 63.75, rounded to 64. Unweighted colour
    // would give a green fringe around cut-out shapes.
    EXPECT_EQ(FitWithin(mixed, 1).pixels, (std::vector<uint8_t>{255, 0, 0, 64}));

    // An uneven ratio keeps the shape and covers every source pixel once: a uniform
    // picture stays uniform.
    Picture wide = FitWithin(Uniform(1000, 7, {12, 34, 56, 200}), 512);
    EXPECT_EQ(wide.width, 512);
    EXPECT_EQ(wide.height, 4);
    EXPECT_EQ(wide.pixels, Uniform(512, 4, {12, 34, 56, 200}).pixels);

    // A picture within the size is left as it is.
    EXPECT_EQ(FitWithin(blocks, 4).pixels, blocks.pixels);
    // A size of 0 means no scaling.
    EXPECT_EQ(FitWithin(blocks, 0).width, 4);

    // Through the decoder.
    Limits limits;
    // fitSide applies after decoding and is no limit on the input: the 1024 x 2048 picture is
    // accepted, then both sides are divided by 4.
    limits.fitSide = 512;
    const std::optional<Picture> tall = Decode(MakePng(1024, 2048, 8, 2, std::string(2048 * (1 + 1024 * 3), '\0')),
                                               limits);
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(tall->width, 256);
    EXPECT_EQ(tall->height, 512);
    EXPECT_EQ(tall->pixels.size(), size_t{256} * 512 * 4);
}

}  // namespace
