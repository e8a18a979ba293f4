/*
 * Supplies a song's cover as RGBA pixels, either decoded from picture bytes or drawn from the
 * song's sound. Decode looks at the first bytes and sends a JPEG to DecodeJpeg and anything else
 * to the bounded PNG decoder, with limits on size in both cases. In DecodeJpeg libjpeg reports a
 * fatal error by jumping back to the setjmp point, while mere warnings are counted and checked at
 * the end. FromSpectrum needs no picture: it takes one spectrum per column, sorts the power into
 * frequency bands and colours each pixel by its level.
 */
#include "import/SongCover.h"

// libjpeg's header needs the standard types declared first.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace CarGame {

namespace {

struct JpegFailure {
    // Has to stay the first member: OnJpegError gets only a pointer to the manager and casts it
    // back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. The message is formatted before the jump,
// while info still describes the error.
[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Warnings (a picture cut short, corrupt data) are counted, not printed; the caller
// refuses a picture that had any.
void OnJpegMessage(j_common_ptr info, int level) {
    // libjpeg passes a negative level for a warning and zero or more for trace messages, which are
    // dropped.
    if (level < 0) ++info->err->num_warnings;
}

// Hue 0..1 at full saturation, scaled by value 0..1.
std::array<uint8_t, 3> Colour(float hue, float value) {
    // The whole part of the hue is cut off, so it may run past 1: 1.25 becomes 0.25, h is 1.5 and
    // x is 0.5, which gives red 0.5 and green 1.
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    auto byte = [value](float c) { return static_cast<uint8_t>(std::lround(255.0f * std::clamp(c * value, 0.0f, 1.0f))); };
    return {byte(r), byte(g), byte(b)};
}

}  // namespace

std::optional<engine::bounded_png::Picture> SongCover::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    // The size test comes first so that a shorter input is not read past its end.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, error);
    engine::bounded_png::Limits limits;
    limits.maxPixels = kMaxPixels;
    limits.fitSide = kSide;
    return engine::bounded_png::DecodeBounded(bytes.data(), bytes.size(), limits, &error);
}

// Kept free of objects with destructors between setjmp and the last libjpeg call, so the
// jump out of an error skips nothing that must run.
std::optional<engine::bounded_png::Picture> SongCover::DecodeJpeg(const std::vector<uint8_t>& bytes,
                                                                  std::string& error) {
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    // The handlers are in place before jpeg_create_decompress, which can already report an error;
    // the default error_exit would end the process.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = OnJpegError;
    failure.manager.emit_message = OnJpegMessage;
    engine::bounded_png::Picture picture;
    std::vector<uint8_t> row;
    // Returns 0 when first called and 1 when OnJpegError jumps here, with failure.message filled
    // in. The picture and row are declared above it, so the return destroys them as usual.
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&info);
        error = std::string("the cover is a damaged JPEG (") + failure.message + ")";
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked between the header and jpeg_start_decompress, before memory for the pixels is taken.
    // The product is formed in size_t, so large sides do not overflow an int.
    if (static_cast<size_t>(info.image_width) * info.image_height > kMaxPixels || info.image_width == 0 ||
        info.image_height == 0) {
        error = "the cover is too large (" + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                ")";
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    // Has to come after jpeg_read_header, which sets a default, and before decompression starts.
    // The copy loop below relies on three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    row.resize(static_cast<size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const unsigned y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* out = picture.pixels.data() + static_cast<size_t>(y) * picture.width * 4;
        for (unsigned x = 0; x < info.output_width; ++x) {
            out[4 * x] = row[3 * x];
            out[4 * x + 1] = row[3 * x + 1];
            out[4 * x + 2] = row[3 * x + 2];
            out[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    // Read after jpeg_finish_decompress, which runs on to the end of the image and can add
    // warnings of its own.
    const long warnings = failure.manager.num_warnings;
    jpeg_destroy_decompress(&info);
    if (warnings > 0) {
        error = "the cover is a damaged JPEG";
        return std::nullopt;
    }
    return engine::bounded_png::FitWithin(std::move(picture), kSide);
}

// Silence, or fewer than 1024 samples, leaves the levels at zero and gives an even dark red, (38,
// 0, 0).
engine::bounded_png::Picture SongCover::FromSpectrum(const std::vector<float>& mono, int sampleRate) {
    constexpr int kFft = 1024;
    constexpr int kBins = kFft / 2;
    engine::bounded_png::Picture picture;
    picture.width = kMadeSide;
    picture.height = kMadeSide;
    // Filling with 255 also sets the alpha, which the drawing loop leaves alone.
    picture.pixels.assign(static_cast<size_t>(kMadeSide) * kMadeSide * 4, 255);

    // One spectrum per column, in kMadeSide bands spaced evenly in log frequency from
    // 40 Hz to 12 kHz.
    std::vector<float> level(static_cast<size_t>(kMadeSide) * kMadeSide, 0.0f);
    kiss_fftr_cfg fft = kiss_fftr_alloc(kFft, 0, nullptr, nullptr);
    std::vector<float> window(kFft);
    std::vector<kiss_fft_cpx> spectrum(kBins + 1);
    const double nyquist = sampleRate / 2.0;
    // Bins outside the range keep -1 and are skipped. At 44100 Hz bin 10 is about 431 Hz, and
    // log(431 / 40) / log(300) puts it about 0.42 of the way up the bands. The min is for exactly
    // 12000 Hz, which would land one past the last band.
    std::vector<int> bandOf(kBins + 1, -1);
    for (int bin = 1; bin <= kBins; ++bin) {
        const double hz = bin * nyquist / kBins;
        if (hz < 40.0 || hz > 12000.0) continue;
        bandOf[bin] = std::min(kMadeSide - 1, static_cast<int>(std::log(hz / 40.0) / std::log(12000.0 / 40.0) * kMadeSide));
    }
    const size_t frames = mono.size();
    std::vector<double> bandTotal(kMadeSide, 0.0);
    // The length test also keeps frames - kFft from wrapping below zero.
    for (int column = 0; column < kMadeSide && frames >= static_cast<size_t>(kFft); ++column) {
        // Spreads the windows evenly: the first starts at sample 0 and the last ends on the final
        // sample.
        const size_t start = (frames - kFft) * column / (kMadeSide - 1);
        for (int i = 0; i < kFft; ++i) {
            // The Hann window fades both ends of the slice to zero, so that the hard cut does not
            // smear a tone over many bins.
            const float hann = 0.5f - 0.5f * std::cos(2.0f * static_cast<float>(M_PI) * i / (kFft - 1));
            window[i] = mono[start + i] * hann;
        }
        kiss_fftr(fft, window.data(), spectrum.data());
        for (int bin = 1; bin <= kBins; ++bin) {
            if (bandOf[bin] < 0) continue;
            const float power = spectrum[bin].r * spectrum[bin].r + spectrum[bin].i * spectrum[bin].i;
            level[static_cast<size_t>(bandOf[bin]) * kMadeSide + column] += power;
        }
    }
    kiss_fftr_free(fft);
    // Empty bands (low bands hold fewer bins than there are rows) take the band below.
    float loudest = 1e-12f;
    for (int band = 0; band < kMadeSide; ++band)
        for (int column = 0; column < kMadeSide; ++column) {
            float& v = level[static_cast<size_t>(band) * kMadeSide + column];
            if (v == 0.0f && band > 0) v = level[static_cast<size_t>(band - 1) * kMadeSide + column];
            v = std::log10(1.0f + v);
            loudest = std::max(loudest, v);
            bandTotal[band] += v;
        }
    // The band with the largest total sets the base hue, so a song with a high-pitched balance
    // starts from another colour than a deep one; on a tie the lowest band wins.
    const int brightest = static_cast<int>(std::max_element(bandTotal.begin(), bandTotal.end()) - bandTotal.begin());
    const float hue = static_cast<float>(brightest) / kMadeSide;
    for (int y = 0; y < kMadeSide; ++y) {
        // Row 0 is the top of the picture, so the bands are flipped to put low frequencies at the
        // bottom.
        const int band = kMadeSide - 1 - y;
        for (int x = 0; x < kMadeSide; ++x) {
            // Scales to 0..1 against the loudest level; its tiny starting value keeps silence from
            // dividing by zero.
            const float v = level[static_cast<size_t>(band) * kMadeSide + x] / loudest;
            const std::array<uint8_t, 3> c = Colour(hue + 0.35f * v, 0.15f + 0.85f * v);
            uint8_t* out = picture.pixels.data() + (static_cast<size_t>(y) * kMadeSide + x) * 4;
            out[0] = c[0], out[1] = c[1], out[2] = c[2];
        }
    }
    return picture;
}

}  // namespace CarGame
