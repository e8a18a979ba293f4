/*
 * Turns an audio file into float frames at one fixed rate, mono or stereo. Decode opens the file,
 * checks its format and declared length, reads it in blocks, and then judges damage, missing
 * sound, length and silence. Samples are made finite and clamped before any resampling. A refusal
 * fills error and returns no song, so error has meaning only when the result is empty. Mono folds
 * a decoded song down to one channel.
 */
#include "import/SongDecoder.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace CarGame {

namespace {

// Lets the unique_ptr in Decode close the file on each early return.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// libsndfile shortens a file whose data is cut off to what is there, and says so in its
// log: "data : <declared> (should be <present>)".
bool DataCutShort(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    for (const char* line = log; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const std::string_view text(line, end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line));
        // rfind from position 0 matches only at the start of the line, so "data : 176400 (should
        // be 88200)" counts and a line with "data" further in does not.
        if (text.rfind("data", 0) == 0 && text.find("(should be") != std::string_view::npos) return true;
        if (end == nullptr) break;
        line = end + 1;
    }
    return false;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string Minutes(double seconds) {
    // Rounded before it is split, so 59.6 becomes 60 and reads "1 min 0 s", not "0 min 60 s".
    const long whole = std::lround(seconds);
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::vector<float> DecodedSong::Mono() const {
    const size_t frames = Frames();
    std::vector<float> mono(frames);
    if (channels == 1) return interleaved;
    // The mean stays within the range of its inputs, where a sum could reach 2: 1.0 and 0.5 give
    // 0.75.
    for (size_t i = 0; i < frames; ++i) mono[i] = 0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]);
    return mono;
}

std::optional<DecodedSong> SongDecoder::Decode(const std::string& path, std::string& error,
                                               const DecodeLimits& limits) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = "not a song file this game can read (" + std::string(sf_strerror(nullptr)) + ")";
        return std::nullopt;
    }
    // The rate divides and sets the resampling ratio below, so it must not be 0. The bounds give
    // ratios from 44.1 (1000 Hz) down to about 0.115 (384000 Hz), inside the 1/256 to 256 that
    // libsamplerate accepts.
    if (info.channels < 1 || info.channels > 64 || info.samplerate < 1000 || info.samplerate > 384000) {
        error = "the file's sound format is not one a song has";
        return std::nullopt;
    }
    // The declared length decides before anything is decoded; the decoded length below
    // catches a header that lies.
    const double declared = info.frames > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0;
    if (declared > limits.maxSeconds) {
        error = "too long for a song (" + Minutes(declared) + "; at most " + Minutes(limits.maxSeconds) + ")";
        return std::nullopt;
    }
    const auto maxFrames = static_cast<sf_count_t>(limits.maxSeconds * info.samplerate) + 1;
    const int outChannels = info.channels == 1 ? 1 : 2;
    std::vector<float> source;
    // Reserved only after the length check, so a declared length cannot ask for more than
    // maxSeconds of frames.
    source.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * outChannels);
    std::vector<float> block(static_cast<size_t>(4096) * info.channels);
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), 4096);
        if (got <= 0) break;
        total += got;
        if (total > maxFrames) {
            error = "too long for a song (more than " + Minutes(limits.maxSeconds) + ")";
            return std::nullopt;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = block.data() + f * info.channels;
            // More than two channels: the first two, as a stereo mix would start.
            source.push_back(frame[0]);
            if (outChannels == 2) source.push_back(frame[1]);
        }
    }
    // A read returns 0 at the end and on an error alike; the error state tells them apart.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = "the file is damaged (" + std::string(sf_strerror(file.get())) + ")";
        return std::nullopt;
    }
    if (DataCutShort(file.get())) {
        error = "the file is cut short: its sound ends before its header says";
        return std::nullopt;
    }
    // A tenth of a second may be missing: at 44100 Hz, a file declaring 441000 frames passes with
    // 436590 and is refused with 436589.
    if (info.frames > 0 && total < info.frames - info.samplerate / 10) {
        error = "the file is cut short: it ends after " + Minutes(static_cast<double>(total) / info.samplerate) +
                " of " + Minutes(declared);
        return std::nullopt;
    }
    const double seconds = static_cast<double>(total) / info.samplerate;
    if (seconds < limits.minSeconds) {
        error = "too short for a song (" + Seconds(seconds) + "; at least " + Seconds(limits.minSeconds) + ")";
        return std::nullopt;
    }
    float peak = 0.0f;
    for (float s : source)
        if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
    if (peak < limits.silentPeak) {
        error = "the song is silent";
        return std::nullopt;
    }
    // Must come before the resampler, whose filter would spread one NaN or infinity over the
    // neighbouring samples.
    for (float& s : source) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;

    DecodedSong song;
    song.channels = outChannels;
    if (info.samplerate == DecodedSong::kRate) {
        song.interleaved = std::move(source);
        return song;
    }
    const double ratio = static_cast<double>(DecodedSong::kRate) / info.samplerate;
    // Room for the expected length and 16 frames more: 480000 frames at 48000 Hz make 441000, so
    // 441016 are reserved. The counts in SRC_DATA are frames, not single samples.
    song.interleaved.resize(static_cast<size_t>(std::ceil(static_cast<double>(total) * ratio) + 16) * outChannels);
    SRC_DATA data{};
    data.data_in = source.data();
    data.input_frames = static_cast<long>(total);
    data.data_out = song.interleaved.data();
    data.output_frames = static_cast<long>(song.interleaved.size() / outChannels);
    data.src_ratio = ratio;
    if (const int failed = src_simple(&data, SRC_SINC_FASTEST, outChannels); failed != 0) {
        error = std::string("the song cannot be resampled: ") + src_strerror(failed);
        return std::nullopt;
    }
    // Cuts off the spare room, which would otherwise stay as silence at the end and count in
    // Frames().
    song.interleaved.resize(static_cast<size_t>(data.output_frames_gen) * outChannels);
    return song;
}

}  // namespace CarGame
