// The working asset loader: asynchronous loads by address through the engine's asset
// loader, synchronous ones from its built-in resources folder, and sprites taken out of
// atlases once and reused for the rest of the run.
//
// Completions come in a later frame, never inside the call (the engine's rule), with
// two exceptions that answer at once: a sprite already handed out, and a synchronous
// template load, which waits for its template.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/SpriteAtlas.h"
#include "foundation/IResourceMgr.h"
#include "foundation/Singleton.h"

namespace CarGame {

class ResourcesLoader : public Singleton<ResourcesLoader>, public IResourceMgr {
public:
    // One load of an address: what it asked for and, once finished, what it gave.
    struct LoadHandle {
        engine::AssetKind kind = engine::AssetKind::Text;
        engine::AssetRequestId request;
        bool done = false;
        engine::AssetResult result;
    };

    // The part after the last "/", or the whole path when it has none.
    static std::string GetName(std::string_view path);

    void UnLoadAsset(const std::string& address) override;
    void LoadSpriteAsset(const std::string& address, const std::string& spriteName,
                         SpriteCallback callBack) override;

    Loaded LoadResource(const LoadRequest& request) override;
    void LoadAsyncResource(const std::string& path, AssetType type, ResultCallback callBack) override;
    void LoadAssetResource(const std::string& address, engine::AssetKind kind, ResultCallback onComplete,
                           bool autoUnload, FailCallback onFailed) override;

    // The first load of each loaded address, until it is unloaded.
    const std::map<std::string, std::shared_ptr<LoadHandle>>& GetLoadDic() const { return m_LoadDic; }
    // The sprites handed out per atlas address.
    const std::map<std::string, std::vector<std::shared_ptr<const engine::Sprite>>>& GetSpritePoolDic()
        const {
        return m_SpritePoolDic;
    }

protected:
    void OnDestroy() override;

private:
    // LoadAsset's algorithm; atOnce waits for the asset so the completion runs before
    // the call returns.
    void StartLoad(const std::string& address, engine::AssetKind kind, ResultCallback onComplete,
                   bool autoUnload, FailCallback onFailed, bool atOnce);
    // Takes the sprite out of the atlas, hands it over and keeps it for reuse.
    void GiveSprite(const std::string& address, const std::string& spriteName,
                    const engine::SpriteAtlas& atlas, const SpriteCallback& callBack);
    // Loads the atlas at the address, then gives the sprite.
    void LoadAtlasThenGive(const std::string& address, const std::string& spriteName,
                           SpriteCallback callBack);
    Loaded LoadTemplateCopy(const std::string& path);
    Loaded LoadAtlasSprite(const std::string& path);
    // The engine's loader, or none (logged) when the scene has none.
    engine::AssetLoader* Engine();

    std::map<std::string, std::shared_ptr<LoadHandle>> m_LoadDic;
    std::map<std::string, std::vector<std::shared_ptr<const engine::Sprite>>> m_SpritePoolDic;
    // Requests whose completions have not run yet; cancelled if this loader goes first.
    std::set<uint64_t> m_InFlight;
};

}  // namespace CarGame
