// Incremental Ogg Vorbis decoding (libvorbisfile) into interleaved float frames, mono or
// stereo: files with more channels are folded down to stereo as they decode.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class VorbisDecoder {
public:
    // Upper bounds that keep a hostile or broken header from asking for absurd work.
    static constexpr int kMaxChannels = 8;  // the largest layout Vorbis defines
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;
    static constexpr double kMaxLengthSeconds = 4.0 * 3600.0;

    // Opens and checks a file: a readable Vorbis stream whose last page ends it (a file cut
    // short in its audio would otherwise decode silently shorter), within the bounds above.
    // Null with the reason in *error on failure.
    static std::unique_ptr<VorbisDecoder> OpenFile(const std::string& path, std::string* error);
    static std::unique_ptr<VorbisDecoder> OpenMemory(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                     std::string* error);

    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int GetFrequency() const { return m_Frequency; }
    int GetChannels() const { return m_Channels; }  // 1 or 2, after the fold-down
    int GetSourceChannels() const { return m_SourceChannels; }
    long long GetTotalFrames() const { return m_TotalFrames; }

    // When set, a gap in the data (a damaged page) is skipped with one warning instead of
    // failing the read: a song that plays on is better than silence mid-level.
    void SetTolerateHoles(bool tolerate) { m_TolerateHoles = tolerate; }

    // Decodes up to maxFrames frames into out (maxFrames * GetChannels() floats). Returns the
    // frames written, 0 at the end of the stream, -1 on an error (see GetError()).
    long long Read(float* out, long long maxFrames);
    // Moves to an exact frame; false (with GetError()) when the stream cannot seek there.
    bool Seek(long long frame);
    long long Tell() const;

    const std::string& GetError() const { return m_Error; }

private:
    struct Impl;
    explicit VorbisDecoder(std::unique_ptr<Impl> impl);
    static std::unique_ptr<VorbisDecoder> Open(std::unique_ptr<Impl> impl, std::string* error);
    bool Fail(std::string message);

    std::unique_ptr<Impl> m_Impl;
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_SourceChannels = 0;
    long long m_TotalFrames = 0;
    int m_Link = 0;
    bool m_TolerateHoles = false;
    bool m_WarnedHole = false;
    std::string m_Error;
};

}  // namespace engine
