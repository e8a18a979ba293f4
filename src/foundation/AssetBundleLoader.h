// The asset-bundle loader's place in the game: kept so the loader kind can be chosen,
// and does nothing (no flow asks for it).
#pragma once

#include <string>

#include "foundation/IResourceMgr.h"
#include "foundation/Singleton.h"

namespace CarGame {

class AssetBundleLoader : public Singleton<AssetBundleLoader>, public IResourceMgr {
public:
    void UnLoadAsset(const std::string& address) override;
    void LoadSpriteAsset(const std::string& address, const std::string& spriteName,
                         SpriteCallback callBack) override;

    // Always none.
    Loaded LoadResource(const LoadRequest& request) override;
    void LoadAsyncResource(const std::string& path, AssetType type, ResultCallback callBack) override;
    void LoadAssetResource(const std::string& address, engine::AssetKind kind, ResultCallback onComplete,
                           bool autoUnload, FailCallback onFailed) override;
};

}  // namespace CarGame
