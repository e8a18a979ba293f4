// An Ogg Vorbis file through the audio loader: decoded whole, and streamed to its end
// with a seek back to the start.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::AudioClip;
    using engine::AudioLoadType;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    (void)AudioClip::LoadFromMemory("fuzz", bytes, AudioLoadType::DecompressOnLoad);

    std::shared_ptr<AudioClip> streamed = AudioClip::LoadFromMemory("fuzz", bytes, AudioLoadType::Streaming);
    if (!streamed) return 0;
    std::unique_ptr<engine::VorbisDecoder> stream = streamed->OpenStream();
    if (!stream) return 0;
    stream->SetTolerateHoles(true);
    std::vector<float> block(static_cast<size_t>(1024 * stream->GetChannels()));
    while (stream->Read(block.data(), 1024) > 0) {
    }
    (void)stream->Seek(0);
    (void)stream->Read(block.data(), 1024);
    return 0;
}
