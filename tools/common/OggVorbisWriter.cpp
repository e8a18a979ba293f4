/*
 * Encodes float samples to an Ogg Vorbis stream in memory and writes bytes to disk. Samples go
 * through the Vorbis analysis into packets, packets into Ogg pages, and pages onto the output
 * vector. The three header packets must go in before any audio.
 */
#include "common/OggVorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace tools {

std::vector<unsigned char> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                           float quality) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Settings the encoder refuses give an empty result, which is how a caller can tell failure.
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

    // Takes out every block that is ready and may find none, as the encoder holds samples back
    // until it has enough.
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
    // Whole frames only: 5 samples in 2 channels give 2 frames. channels must not be zero.
    const long frames = static_cast<long>(interleaved.size() / static_cast<size_t>(channels));
    for (long done = 0; done < frames;) {
        // Feeds at most 1024 frames at a time, so 2500 frames go in as 1024, 1024 and 452.
        const int n = static_cast<int>(std::min<long>(1024, frames - done));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = interleaved[(done + i) * channels + c];
        vorbis_analysis_wrote(&vd, n);
        drain();
        done += n;
    }
    // Writing zero frames marks the end of the stream, so the last drain releases the samples
    // still held back.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) emit(og);

    // Cleared in reverse order of set-up, because the block depends on the analysis state and that
    // state on the info.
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
    // A file that could not be opened leaves the stream failed, so the result is false.
    return static_cast<bool>(f);
}

}  // namespace tools
