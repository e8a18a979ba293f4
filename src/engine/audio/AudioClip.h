// A sound to play: decoded whole into memory (short effects) or streamed from its file
// while it plays (songs). Immutable once made, so sources and the mixer share it freely.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class VorbisDecoder;

enum class AudioLoadType {
    DecompressOnLoad,  // decoded whole at load; cheapest to play
    Streaming,         // decoded a little ahead of the play position, never whole
};

class AudioClip {
public:
    // Longest clip decoded whole; longer ones should stream.
    static constexpr double kMaxDecodedSeconds = 600.0;

    // Loads an Ogg Vorbis file. The clip is named after the file without folder and
    // extension. Null on failure, with the reason logged and in *error.
    static std::shared_ptr<AudioClip> Load(const std::string& path, AudioLoadType type,
                                           std::string* error = nullptr);
    // The same from compressed bytes in memory (a streamed clip keeps them).
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string name,
                                                     std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                     AudioLoadType type, std::string* error = nullptr);
    // A clip of interleaved samples (1 or 2 channels), for generated sounds and tests.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> interleaved,
                                                  std::string* error = nullptr);

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return static_cast<float>(GetLengthSeconds()); }
    double GetLengthSeconds() const { return static_cast<double>(m_Frames) / m_Frequency; }
    int GetFrequency() const { return m_Frequency; }
    int GetChannels() const { return m_Channels; }  // 1 or 2 (wider files are folded down)
    int GetSourceChannels() const { return m_SourceChannels; }
    long long GetSamples() const { return m_Frames; }  // frames per channel
    AudioLoadType GetLoadType() const { return m_LoadType; }
    bool IsStreamed() const { return m_LoadType == AudioLoadType::Streaming; }

    // Interleaved frames of a decoded clip; empty for a streamed one.
    const std::vector<float>& GetData() const { return m_Data; }
    // A fresh decoder positioned at the start, for one playback of a streamed clip. Null
    // (with *error) when the file has gone or changed since the clip was loaded.
    std::unique_ptr<VorbisDecoder> OpenStream(std::string* error = nullptr) const;

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> FromDecoder(std::string name, std::string path,
                                                  std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                  VorbisDecoder& decoder, AudioLoadType type,
                                                  std::string* error);

    std::string m_Name;
    std::string m_Path;                                         // streamed from a file
    std::shared_ptr<const std::vector<unsigned char>> m_Bytes;  // streamed from memory
    std::vector<float> m_Data;
    long long m_Frames = 0;
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_SourceChannels = 0;
    AudioLoadType m_LoadType = AudioLoadType::DecompressOnLoad;
};

}  // namespace engine
