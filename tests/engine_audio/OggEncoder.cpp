/*
 * Generates sine samples, alters finished Ogg streams and manages temporary folders for the audio
 * tests. The two stream patchers work on their own copy: they overwrite one little-endian field in
 * place, then have the page's checksum recomputed, because a decoder drops a page whose checksum
 * does not match before it ever looks at the changed field.
 */
#include "OggEncoder.h"

#include <ogg/ogg.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace audio_test {

std::vector<float> Sine(int rate, int channels, double seconds, double hz, float amplitude, int channel) {
    // Rounded, not cut: 0.29 s at a rate of 100 comes out just below 29 in floating point and
    // would otherwise lose a frame.
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> out(frames * static_cast<size_t>(channels), 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            if (channel < 0 || c == channel) out[i * channels + c] = s;
    }
    return out;
}

namespace {

// pageStart must be the first byte of a page. Byte 26 holds the number of lacing values that
// follow the 27 fixed bytes, and their sum is the body length. The ogg_page only points into the
// vector, so libogg writes the checksum straight into the stream.
void FixChecksum(std::vector<unsigned char>& ogg, size_t pageStart) {
    unsigned char* h = ogg.data() + pageStart;
    const int segments = h[26];
    long body = 0;
    for (int i = 0; i < segments; ++i) body += h[27 + i];
    ogg_page page;
    page.header = h;
    page.header_len = 27 + segments;
    page.body = h + page.header_len;
    page.body_len = body;
    ogg_page_checksum_set(&page);
}

}  // namespace

std::vector<unsigned char> WithHeaderRate(std::vector<unsigned char> ogg, unsigned rate) {
    // The first page holds only the identification packet: 27 header bytes, one lacing
    // value, then "\x01vorbis", version (4 bytes), channels (1), rate (4, little-endian).
    const size_t packet = 27 + 1;
    // The 12 skips 1 + 6 + 4 + 1 bytes of the packet, so the rate lies at bytes 40 to 43; 48000 is
    // stored as 80 BB 00 00 in hex.
    for (int i = 0; i < 4; ++i) ogg[packet + 12 + i] = static_cast<unsigned char>(rate >> (8 * i));
    FixChecksum(ogg, 0);
    return ogg;
}

std::vector<unsigned char> WithLastGranule(std::vector<unsigned char> ogg, long long granule) {
    size_t last = 0;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) last = i;
    // The granule position follows the four-byte "OggS", the version and the flags, hence offset
    // 6.
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<unsigned char>(granule >> (8 * i));
    FixChecksum(ogg, last);
    return ogg;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates folders within
    // one.
    m_Path = std::filesystem::temp_directory_path() /
             ("quorrand-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_Path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Path, ec);
}

}  // namespace audio_test
