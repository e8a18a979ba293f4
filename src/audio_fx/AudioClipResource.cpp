/*
 * Registers a load function that finds an audio address, decodes the file whole and returns the
 * clip, or a failure result carrying the reason.
 */
#include "audio_fx/AudioClipResource.h"

#include <string>

#include "engine/assets/AssetLoader.h"

namespace CarGame {

void AudioClipResource::RegisterLoader(engine::AssetLoader& loader) {
    loader.RegisterLoader(engine::AssetKind::AudioClip, [](const engine::AssetLocator& locator) {
        // The empty second suffix also lets an address match that already names the file in full.
        const engine::LocatedFile file = locator.Find({".ogg", ""});
        if (!file) return engine::AssetResult::Failure(file.error);
        std::string error;
        std::shared_ptr<engine::AudioClip> clip =
            engine::AudioClip::Load(file.path, engine::AudioLoadType::DecompressOnLoad, &error);
        if (!clip) return engine::AssetResult::Failure(locator.GetAddress() + ": " + error);
        return engine::AssetResult::Success(std::move(clip));
    });
}

}  // namespace CarGame
