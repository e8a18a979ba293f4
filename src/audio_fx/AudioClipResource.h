// Song and effect clips as packaged assets: the asset loader kind that reads Ogg Vorbis
// files (decoded whole, for effects), and the resource type that names it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/ResourceTraits.h"

namespace engine {
class AssetLoader;
}

namespace CarGame {

template <>
struct ResourceTraits<engine::AudioClip> {
    static constexpr engine::AssetKind kind = engine::AssetKind::AudioClip;
};

class AudioClipResource {
public:
    // "<address>.ogg" (or the address itself) decoded whole; the clip is named after the
    // address's last segment ("Audio/5" -> "5").
    static void RegisterLoader(engine::AssetLoader& loader);
};

}  // namespace CarGame
