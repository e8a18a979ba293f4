/*
 * Implements the loader interface with empty bodies: requests are dropped, LoadResource returns a
 * value-initialised Loaded, and no result or fail callback is called, so callers must not wait for
 * one.
 */
#include "foundation/AssetBundleLoader.h"

namespace CarGame {

void AssetBundleLoader::UnLoadAsset(const std::string&) {}

void AssetBundleLoader::LoadSpriteAsset(const std::string&, const std::string&, SpriteCallback) {}

IResourceMgr::Loaded AssetBundleLoader::LoadResource(const LoadRequest&) {
    return {};
}

void AssetBundleLoader::LoadAsyncResource(const std::string&, AssetType, ResultCallback) {}

void AssetBundleLoader::LoadAssetResource(const std::string&, engine::AssetKind, ResultCallback, bool,
                                          FailCallback) {}

}  // namespace CarGame
