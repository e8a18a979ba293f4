/*
 * Builds clips from Ogg Vorbis data or ready samples and opens the decoders that streamed ones
 * play through. Both loading routes open a decoder and hand it to FromDecoder, which either
 * decodes everything into m_Data or, for streaming, keeps just the source and the stream's
 * figures. OpenStream later reopens that source for a playback and compares it with those figures.
 * Failures come back as null with a reason, and a clip is handed out once its fields are filled.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The log line names the clip, while *error gets the bare reason, so callers can add their own
// context. A null error is allowed.
void Report(const std::string& what, const std::string& why, std::string* error) {
    Log(LogLevel::Warning, "audio: cannot load clip '" + what + "': " + why);
    if (error) *error = why;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, AudioLoadType type, std::string* error) {
    std::string why;
    std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::OpenFile(path, &why);
    if (!decoder) {
        Report(path, why, error);
        return nullptr;
    }
    // The path goes along with the name because a streamed clip reopens it; "sfx/hit.ogg" gives
    // the name hit.
    return FromDecoder(std::filesystem::path(path).stem().string(), path, nullptr, *decoder, type, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name,
                                                     std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                     AudioLoadType type, std::string* error) {
    std::string why;
    std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::OpenMemory(bytes, &why);
    if (!decoder) {
        Report(name, why, error);
        return nullptr;
    }
    return FromDecoder(std::move(name), {}, std::move(bytes), *decoder, type, error);
}

std::shared_ptr<AudioClip> AudioClip::FromDecoder(std::string name, std::string path,
                                                  std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                  VorbisDecoder& decoder, AudioLoadType type,
                                                  std::string* error) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Frequency = decoder.GetFrequency();
    clip->m_Channels = decoder.GetChannels();
    clip->m_SourceChannels = decoder.GetSourceChannels();
    clip->m_LoadType = type;
    const std::string& label = path.empty() ? clip->m_Name : path;

    if (type == AudioLoadType::Streaming) {
        // This decoder supplied the figures and is not kept: each playback needs a read position
        // of its own, which OpenStream gives it.
        clip->m_Path = std::move(path);
        clip->m_Bytes = std::move(bytes);
        clip->m_Frames = decoder.GetTotalFrames();
        return clip;
    }

    const long long declared = decoder.GetTotalFrames();
    // At 48000 Hz the cap is 28,800,000 frames, and a clip of exactly that length still passes.
    const auto cap = static_cast<long long>(kMaxDecodedSeconds * clip->m_Frequency);
    if (declared > cap) {
        Report(label,
               "too long to decode whole (" + std::to_string(declared / clip->m_Frequency) + " s); stream it",
               error);
        return nullptr;
    }
    // The declared length sizes the buffer once; the decoded length is what counts.
    const int ch = clip->m_Channels;
    clip->m_Data.resize(static_cast<size_t>(declared) * ch);
    long long frames = 0;
    while (true) {
        // A full buffer may mean the stream is longer than declared, so it grows by 4096 frames
        // and reads on. With 0 declared this happens on the first pass. At the cap reading stops
        // and the clip keeps what it has.
        if (frames == static_cast<long long>(clip->m_Data.size()) / ch) {
            if (frames >= cap) break;
            clip->m_Data.resize(clip->m_Data.size() + static_cast<size_t>(4096) * ch);
        }
        const long long room = static_cast<long long>(clip->m_Data.size()) / ch - frames;
        const long long got = decoder.Read(clip->m_Data.data() + frames * ch, room);
        if (got < 0) {
            Report(label, decoder.GetError(), error);
            return nullptr;
        }
        if (got == 0) break;
        frames += got;
    }
    if (frames == 0) {
        Report(label, "no audio in the stream", error);
        return nullptr;
    }
    // Cuts the unused tail so that m_Data holds exactly m_Frames frames, the count the mixer uses
    // to bound its reads.
    clip->m_Data.resize(static_cast<size_t>(frames) * ch);
    clip->m_Data.shrink_to_fit();
    clip->m_Frames = frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> interleaved, std::string* error) {
    std::string why;
    // The channel check comes first because the remainder below divides by channels. Seven floats
    // in stereo leave 1 over and are refused.
    if (channels != 1 && channels != 2)
        why = "a sample clip has 1 or 2 channels, not " + std::to_string(channels);
    else if (frequency < VorbisDecoder::kMinFrequency || frequency > VorbisDecoder::kMaxFrequency)
        why = "implausible sample rate " + std::to_string(frequency);
    else if (interleaved.empty() || interleaved.size() % static_cast<size_t>(channels) != 0)
        why = "the sample count is not a whole number of frames";
    if (!why.empty()) {
        Report(name, why, error);
        return nullptr;
    }
    for (float& s : interleaved)
        if (!std::isfinite(s)) s = 0.0f;  // one NaN would poison the whole mix
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Frequency = frequency;
    clip->m_Channels = channels;
    clip->m_SourceChannels = channels;
    clip->m_Frames = static_cast<long long>(interleaved.size()) / channels;
    clip->m_Data = std::move(interleaved);
    return clip;
}

std::unique_ptr<VorbisDecoder> AudioClip::OpenStream(std::string* error) const {
    auto fail = [&](std::string why) -> std::unique_ptr<VorbisDecoder> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!IsStreamed()) return fail("the clip is not streamed");
    std::string why;
    std::unique_ptr<VorbisDecoder> decoder =
        m_Bytes ? VorbisDecoder::OpenMemory(m_Bytes, &why) : VorbisDecoder::OpenFile(m_Path, &why);
    if (!decoder) return fail(why);
    // The mixer takes rate, channels and length from the clip, so a replaced file that differs in
    // one of them would play at the wrong speed or be misread.
    if (decoder->GetFrequency() != m_Frequency || decoder->GetChannels() != m_Channels ||
        decoder->GetTotalFrames() != m_Frames)
        return fail("the file changed since it was loaded");
    decoder->SetTolerateHoles(true);
    return decoder;
}

}  // namespace engine
