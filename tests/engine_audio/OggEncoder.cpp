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

std::vector<unsigned char> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                           float quality) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51u);

    ogg_page og;
    auto emit = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) emit(og);  // audio starts on a fresh page

    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) emit(og);
            }
        }
    };
    const long frames = static_cast<long>(interleaved.size() / static_cast<size_t>(channels));
    for (long done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<long>(1024, frames - done));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = interleaved[(done + i) * channels + c];
        vorbis_analysis_wrote(&vd, n);
        drain();
        done += n;
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) emit(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

std::vector<float> Sine(int rate, int channels, double seconds, double hz, float amplitude, int channel) {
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
    for (int i = 0; i < 4; ++i) ogg[packet + 12 + i] = static_cast<unsigned char>(rate >> (8 * i));
    FixChecksum(ogg, 0);
    return ogg;
}

std::vector<unsigned char> WithLastGranule(std::vector<unsigned char> ogg, long long granule) {
    size_t last = 0;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) last = i;
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<unsigned char>(granule >> (8 * i));
    FixChecksum(ogg, last);
    return ogg;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    m_Path = std::filesystem::temp_directory_path() /
             ("quorrand-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_Path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

}  // namespace audio_test
