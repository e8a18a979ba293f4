/*
 * Turns Ogg Vorbis data from a file or a shared buffer into interleaved float frames. Opening runs
 * in a fixed order: the tail of the data is checked for a closing page, libvorbisfile opens the
 * data through the DataSource callbacks, and channels, rate and length are checked before a
 * decoder is built. Read then pulls decoded pieces from the library and interleaves or folds them
 * into the caller's buffer. A failure is kept in m_Error, which makes further reads return -1
 * until Seek clears it.
 */
#include "engine/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Where the compressed bytes come from: an open file or a shared buffer. libvorbisfile
// reads through these callbacks, so both sources behave the same.
struct DataSource {
    // A set file is owned here and takes precedence; without one, bytes must be non-null, since
    // the memory branches use it unchecked.
    std::FILE* file = nullptr;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    size_t offset = 0;

    ~DataSource() {
        if (file != nullptr) std::fclose(file);
    }

    // Memory reads are cut to what is left, like fread at the end of a file: with 10 bytes, offset
    // 8 and count 4, two bytes are copied and offset becomes 10.
    size_t Read(void* out, size_t count) {
        if (file != nullptr) return std::fread(out, 1, count, file);
        const size_t left = bytes->size() - offset;
        const size_t n = std::min(count, left);
        if (n > 0) std::memcpy(out, bytes->data() + offset, n);
        offset += n;
        return n;
    }
    // A memory seek may land exactly on the end but not beyond it or before 0; a refused one
    // returns -1 and leaves offset alone. This keeps offset within the buffer, so the subtraction
    // in Read cannot wrap.
    int Seek(long long pos, int whence) {
        if (file != nullptr) return fseeko(file, static_cast<off_t>(pos), whence);
        long long base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<long long>(offset)
                                              : static_cast<long long>(bytes->size());
        const long long target = base + pos;
        if (target < 0 || target > static_cast<long long>(bytes->size())) return -1;
        offset = static_cast<size_t>(target);
        return 0;
    }
    long long Tell() {
        if (file != nullptr) return static_cast<long long>(ftello(file));
        return static_cast<long long>(offset);
    }
    // A file is measured by seeking to its end, so the old position is noted and restored. The -1
    // of a failed seek also falls under the caller's minimum-size test.
    long long Size() {
        if (file == nullptr) return static_cast<long long>(bytes->size());
        const long long here = Tell();
        if (Seek(0, SEEK_END) != 0) return -1;
        const long long size = Tell();
        Seek(here, SEEK_SET);
        return size;
    }
};

// Follows fread's contract: the result counts items, not bytes, hence the division and the early
// return for size 0.
size_t ReadCallback(void* ptr, size_t size, size_t nmemb, void* source) {
    if (size == 0) return 0;
    return static_cast<DataSource*>(source)->Read(ptr, size * nmemb) / size;
}
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<DataSource*>(source)->Seek(offset, whence);
}
long TellCallback(void* source) {
    return static_cast<long>(static_cast<DataSource*>(source)->Tell());
}
// The DataSource is closed by its owner, not by libvorbisfile.
int CloseCallback(void*) {
    // ~DataSource calls fclose, so closing here too would close the file twice.
    return 0;
}

const char* OpenErrorText(int code) {
    switch (code) {
        case OV_EREAD:
            return "the data could not be read";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "broken or truncated Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        default:
            return "unreadable Ogg Vorbis data";
    }
}

// Whether the data ends with a whole Ogg page that closes its stream. libvorbisfile skips
// a partial last page without complaint, so a file cut short would play shorter instead of
// failing; checking the tail catches it.
bool EndsWithEndOfStreamPage(DataSource& src, std::string* why) {
    const long long size = src.Size();
    if (size < 27) {
        *why = "too short to hold an Ogg page";
        src.Seek(0, SEEK_SET);
        return false;
    }
    // A page is at most 27 header bytes + 255 lacing values + 255 * 255 body bytes.
    constexpr long long kMaxPage = 27 + 255 + 255 * 255;
    // kMaxPage is 65307, so a 100000-byte source is read from byte 34693 on, and one shorter than
    // a page's maximum is read whole.
    const long long tailStart = std::max(0LL, size - kMaxPage);
    std::vector<unsigned char> tail(static_cast<size_t>(size - tailStart));
    if (src.Seek(tailStart, SEEK_SET) != 0 || src.Read(tail.data(), tail.size()) != tail.size()) {
        *why = "the data could not be read";
        src.Seek(0, SEEK_SET);
        return false;
    }
    // Open continues from the first byte, either reading the magic or handing the source to
    // libvorbisfile, so the position is put back before any verdict.
    src.Seek(0, SEEK_SET);
    const long long n = static_cast<long long>(tail.size());
    // Scans backwards from the last place a 27-byte header fits. "OggS" may also turn up by chance
    // inside a page body, so a match counts only if the page it describes ends exactly where the
    // data ends.
    for (long long p = n - 27; p >= 0; --p) {
        const unsigned char* h = tail.data() + p;
        if (h[0] != 'O' || h[1] != 'g' || h[2] != 'g' || h[3] != 'S' || h[4] != 0) continue;
        const int segments = h[26];
        // The lacing values must lie inside the tail before they are summed.
        if (p + 27 + segments > n) continue;
        long long body = 0;
        // The lacing values add up to the body size. A page at p = 100 with two segments of 255
        // and 10 has a 265-byte body and ends at 100 + 27 + 2 + 265 = 394, so it is accepted only
        // when n is 394.
        for (int i = 0; i < segments; ++i) body += h[27 + i];
        if (p + 27 + segments + body != n) continue;  // not the page that ends the data
        // Bit 0x04 of the header type marks a stream's last page. Data cut exactly between two
        // pages still ends in a whole page, and only this bit gives it away.
        if ((h[5] & 0x04) == 0) {
            *why = "truncated: the last page does not end the stream";
            return false;
        }
        return true;
    }
    *why = "truncated: the data ends inside an Ogg page";
    return false;
}

// Fold-down weights (left, right) for each channel of the Vorbis channel orders; the
// centre and surrounds at -3 dB, the low-frequency channel dropped. Not normalised: the
// mixer's final clamp catches the rare over.
constexpr float kC = 0.70710678f;
struct Weights {
    float l, r;
};
// One row per source channel, in the order the decoder delivers them. Null is for counts outside 3
// to 8, which Read does not ask for: it handles 1 and 2 itself, and Open refuses more than
// kMaxChannels.
const Weights* FoldDownTable(int channels) {
    static const Weights k3[] = {{1, 0}, {kC, kC}, {0, 1}};
    static const Weights k4[] = {{1, 0}, {0, 1}, {kC, 0}, {0, kC}};
    static const Weights k5[] = {{1, 0}, {kC, kC}, {0, 1}, {kC, 0}, {0, kC}};
    static const Weights k6[] = {{1, 0}, {kC, kC}, {0, 1}, {kC, 0}, {0, kC}, {0, 0}};
    // The sixth channel here is the rear centre, which goes to both sides at 0.5 each.
    static const Weights k7[] = {{1, 0}, {kC, kC}, {0, 1}, {kC, 0}, {0, kC}, {0.5f, 0.5f}, {0, 0}};
    static const Weights k8[] = {{1, 0}, {kC, kC}, {0, 1}, {kC, 0}, {0, kC}, {kC, 0}, {0, kC}, {0, 0}};
    switch (channels) {
        case 3:
            return k3;
        case 4:
            return k4;
        case 5:
            return k5;
        case 6:
            return k6;
        case 7:
            return k7;
        case 8:
            return k8;
        default:
            return nullptr;
    }
}

}  // namespace

// libvorbisfile keeps a pointer to source, so Impl stays at one heap address while its unique_ptr
// moves. The destructor body runs before the members are destroyed, so ov_clear still finds source
// alive.
struct VorbisDecoder::Impl {
    DataSource source;
    OggVorbis_File file{};
    // Set only once ov_open_callbacks has succeeded, so that ~Impl does not clear a file the
    // library has already cleared.
    bool open = false;
    ~Impl() {
        if (open) ov_clear(&file);
    }
};

VorbisDecoder::VorbisDecoder(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
// Defined here because deleting m_Impl needs the complete Impl type, which the header only
// declares.
VorbisDecoder::~VorbisDecoder() = default;

std::unique_ptr<VorbisDecoder> VorbisDecoder::OpenFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // On some platforms fopen succeeds on a folder and only reading fails, so folders are refused
    // first. A missing path gives false here and goes on to fopen, whose errno supplies the
    // reason.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "cannot open file: it is a folder";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->source.file = std::fopen(path.c_str(), "rb");
    if (impl->source.file == nullptr) {
        if (error) *error = std::string("cannot open file: ") + std::strerror(errno);
        return nullptr;
    }
    return Open(std::move(impl), error);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::OpenMemory(
    std::shared_ptr<const std::vector<unsigned char>> bytes, std::string* error) {
    if (!bytes) {
        if (error) *error = "no data";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The decoder shares ownership of the bytes, so the caller may drop its own pointer while
    // decoding goes on.
    impl->source.bytes = std::move(bytes);
    return Open(std::move(impl), error);
}

// Both open paths end here. This function owns impl, so an early return destroys it, which clears
// the library state if it was opened and closes the file.
std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::unique_ptr<Impl> impl, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<VorbisDecoder> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::string why;
    if (!EndsWithEndOfStreamPage(impl->source, &why)) {
        // Data that is not Ogg at all deserves that name rather than "truncated".
        unsigned char magic[4] = {};
        const bool isOgg = impl->source.Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
        return fail(isOgg ? why : "not an Ogg Vorbis stream");
    }
    const ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
    const int rc = ov_open_callbacks(&impl->source, &impl->file, nullptr, 0, callbacks);
    if (rc != 0) return fail(OpenErrorText(rc));  // libvorbisfile has already cleared the file
    impl->open = true;
    if (!ov_seekable(&impl->file)) return fail("the stream cannot seek");

    const vorbis_info* info = ov_info(&impl->file, 0);
    if (info == nullptr) return fail("no stream information");
    if (info->channels < 1 || info->channels > kMaxChannels)
        return fail("unsupported channel count " + std::to_string(info->channels));
    if (info->rate < kMinFrequency || info->rate > kMaxFrequency)
        return fail("implausible sample rate " + std::to_string(info->rate));
    // The -1 asks for the total over all links of a chained file.
    const ogg_int64_t total = ov_pcm_total(&impl->file, -1);
    if (total <= 0) return fail("no audio in the stream");
    // At 48000 Hz the limit of 4 hours is 691200000 frames.
    if (static_cast<double>(total) / static_cast<double>(info->rate) > kMaxLengthSeconds)
        return fail("implausible length of " + std::to_string(total) + " frames");

    // The constructor is private, so make_unique cannot reach it. Moving impl moves only the
    // pointer, so info, which belongs to the library's state, stays valid below.
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder(std::move(impl)));
    decoder->m_Frequency = static_cast<int>(info->rate);
    decoder->m_SourceChannels = info->channels;
    decoder->m_Channels = info->channels == 1 ? 1 : 2;
    decoder->m_TotalFrames = total;
    return decoder;
}

bool VorbisDecoder::Fail(std::string message) {
    m_Error = std::move(message);
    return false;
}

// Loops because the library may return fewer frames than asked. An error returns -1 even if
// earlier pieces of the same call were already written to out.
long long VorbisDecoder::Read(float* out, long long maxFrames) {
    if (!m_Error.empty()) return -1;
    long long written = 0;
    while (written < maxFrames) {
        float** pcm = nullptr;
        int link = 0;
        // The limit is applied in long long, before the cast, so a huge maxFrames cannot overflow
        // int.
        const int want = static_cast<int>(std::min<long long>(maxFrames - written, 4096));
        const long got = ov_read_float(&m_Impl->file, &pcm, want, &link);
        // At the end of the stream the frames gathered so far are returned; the caller sees 0 only
        // when there were none.
        if (got == 0) break;
        // OV_HOLE is itself negative, so it must be tested before the general error check. When
        // holes are tolerated, written stays as it is and the loop asks again.
        if (got == OV_HOLE) {
            if (!m_TolerateHoles) return Fail("damaged data (a gap in the stream)"), -1;
            if (!m_WarnedHole) Log(LogLevel::Warning, "audio: skipping damaged data in a stream");
            m_WarnedHole = true;
            continue;
        }
        if (got < 0) return Fail("the stream could not be decoded"), -1;
        if (link != m_Link) {
            // A chained file may change its format between links; the rest of the pipeline
            // assumes one rate and layout per clip.
            const vorbis_info* info = ov_info(&m_Impl->file, link);
            if (info == nullptr || info->rate != m_Frequency || info->channels != m_SourceChannels)
                return Fail("a chained stream changes its format"), -1;
            m_Link = link;
        }
        // written counts frames, not floats: after 4096 stereo frames the next piece starts at
        // float 8192.
        float* dst = out + written * m_Channels;
        if (m_SourceChannels == 1) {
            std::memcpy(dst, pcm[0], static_cast<size_t>(got) * sizeof(float));
        } else if (m_SourceChannels == 2) {
            for (long i = 0; i < got; ++i) {
                dst[2 * i] = pcm[0][i];
                dst[2 * i + 1] = pcm[1][i];
            }
        } else {
            // With six channels all at 0.5, left becomes 0.5 * (1 + 0.7071 + 0.7071), about 1.21,
            // so the output here can exceed 1.
            const Weights* w = FoldDownTable(m_SourceChannels);
            for (long i = 0; i < got; ++i) {
                float l = 0.0f, r = 0.0f;
                for (int c = 0; c < m_SourceChannels; ++c) {
                    l += w[c].l * pcm[c][i];
                    r += w[c].r * pcm[c][i];
                }
                dst[2 * i] = l;
                dst[2 * i + 1] = r;
            }
        }
        written += got;
    }
    return written;
}

// Clearing the error first makes a seek the way to resume after a failed read. Out-of-range frames
// move to the nearer end: -5 becomes 0.
bool VorbisDecoder::Seek(long long frame) {
    m_Error.clear();
    frame = std::clamp(frame, 0LL, m_TotalFrames);
    if (ov_pcm_seek(&m_Impl->file, frame) != 0)
        return Fail("seek to frame " + std::to_string(frame) + " failed");
    return true;
}

long long VorbisDecoder::Tell() const {
    return ov_pcm_tell(&m_Impl->file);
}

}  // namespace engine
