/*
 * Serves asset requests through the scene's engine loader and remembers the first load of an
 * address in m_LoadDic. LoadAssetResource and template copies share StartLoad, the former
 * finishing in a later frame and the latter before returning, while other synchronous loads use
 * LoadNow and leave no record. For a remembered address, sprite requests try the copies in
 * m_SpritePoolDic, then the remembered atlas, and otherwise load the atlas. Pending completions
 * capture this loader, so m_InFlight lists those OnDestroy must cancel.
 */
#include "foundation/ResourcesLoader.h"

#include <exception>
#include <utility>

#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

// TakeSprite adds this suffix and LoadSpriteAsset searches by it, so both must build the same
// name.
constexpr std::string_view kCloneSuffix = "(Clone)";

void LogRed(std::string_view text) {
    Tools::Debug(GlobalEnum::DebugColor::Red, text);
}

// A sprite taken out of an atlas is a copy of it, named "<name>(Clone)"; none when the
// atlas has no sprite of that name.
std::shared_ptr<const engine::Sprite> TakeSprite(const engine::SpriteAtlas& atlas,
                                                 std::string_view spriteName) {
    const engine::Sprite* found = atlas.FindSprite(spriteName);
    if (found == nullptr) return nullptr;
    auto copy = std::make_shared<engine::Sprite>(*found);
    copy->name = std::string(spriteName) + std::string(kCloneSuffix);
    return copy;
}

}  // namespace

std::string ResourcesLoader::GetName(std::string_view path) {
    const size_t slash = path.rfind('/');
    // "UI/HomePanel" gives "HomePanel"; a path ending in "/" gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

engine::AssetLoader* ResourcesLoader::Engine() {
    engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>();
    if (loader == nullptr) LogRed("ResourcesLoader: 场景中没有资源加载服务");
    return loader;
}

void ResourcesLoader::LoadAssetResource(const std::string& address, engine::AssetKind kind,
                                        ResultCallback onComplete, bool autoUnload, FailCallback onFailed) {
    StartLoad(address, kind, std::move(onComplete), autoUnload, std::move(onFailed), false);
}

void ResourcesLoader::StartLoad(const std::string& address, engine::AssetKind kind, ResultCallback onComplete,
                                bool autoUnload, FailCallback onFailed, bool atOnce) {
    engine::AssetLoader* loader = Engine();
    if (loader == nullptr) return;

    auto handle = std::make_shared<LoadHandle>();
    handle->kind = kind;
    auto finish = [this, address, handle, onComplete = std::move(onComplete), autoUnload,
                   onFailed = std::move(onFailed)](const engine::AssetResult& result) {
        // The bookkeeping comes before the callbacks, so a callback that asks for a sprite from
        // this address finds the handle done and its result filled in.
        m_InFlight.erase(handle->request.value);
        handle->done = true;
        handle->result = result;
        if (result.ok) {
            if (onComplete) onComplete(result);
            // Unloading waits until onComplete has had the asset, and happens even when no
            // onComplete was given. A failed load skips it and stays in m_LoadDic.
            if (autoUnload) UnLoadAsset(address);
        } else if (onFailed) {
            onFailed();
        }
    };

    if (atOnce) {
        // Recorded before finish runs, because UnLoadAsset ignores an address missing from
        // m_LoadDic and autoUnload would then release nothing.
        m_LoadDic.emplace(address, handle);
        finish(loader->WaitForCompletion(address, kind));
        return;
    }
    try {
        handle->request = loader->LoadAsync(address, kind, std::move(finish));
        // The id is known only once LoadAsync returns. This relies on completions coming in a
        // later frame: one run inside the call would erase the id before it was inserted and leave
        // it here for good.
        m_InFlight.insert(handle->request.value);
    } catch (const std::exception& e) {
        // Attaching the completion failed; the address is still remembered as loading.
        LogRed("LoadAsset:" + address + " 添加加载回调出错：" + e.what());
    }
    // Only the first load of an address is remembered.
    m_LoadDic.emplace(address, handle);
}

void ResourcesLoader::UnLoadAsset(const std::string& address) {
    LogRed("UnLoadAsset:" + address);
    auto it = m_LoadDic.find(address);
    // An address not remembered, or already unloaded, is left alone, so one entry leads to at most
    // one Release.
    if (it == m_LoadDic.end()) return;
    if (engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>()) loader->Release(address);
    m_LoadDic.erase(it);
    LogRed("UnLoadAsset:" + address + " 成功");
}

void ResourcesLoader::LoadSpriteAsset(const std::string& address, const std::string& spriteName,
                                      SpriteCallback callBack) {
    auto loaded = m_LoadDic.find(address);
    if (loaded == m_LoadDic.end()) {
        LoadAtlasThenGive(address, spriteName, std::move(callBack));
        return;
    }

    if (auto pool = m_SpritePoolDic.find(address); pool != m_SpritePoolDic.end()) {
        // Asking for "1001" looks for "1001(Clone)", the name TakeSprite gave the kept copy.
        const std::string cloneName = spriteName + std::string(kCloneSuffix);
        for (const std::shared_ptr<const engine::Sprite>& sprite : pool->second)
            if (sprite->name == cloneName) {
                if (callBack) callBack(sprite);
                return;
            }
    }

    LogRed("address:" + address + ",spriteName:" + spriteName);
    // The remembered load may still be on its way: wait for it here. Its own completion
    // still comes in a later frame.
    std::shared_ptr<LoadHandle> handle = loaded->second;
    std::shared_ptr<const engine::SpriteAtlas> atlas;
    if (handle->done) {
        // A finished load answers from its stored result, without asking the engine again.
        atlas = handle->result.GetAtlas();
    } else if (engine::AssetLoader* loader = Engine()) {
        atlas = loader->WaitForCompletion(address, handle->kind).GetAtlas();
    }
    // None here means the remembered load failed or was of another kind, such as Text; the address
    // is then loaded again as an atlas.
    if (!atlas) {
        LoadAtlasThenGive(address, spriteName, std::move(callBack));
        return;
    }
    GiveSprite(address, spriteName, *atlas, callBack);
}

void ResourcesLoader::LoadAtlasThenGive(const std::string& address, const std::string& spriteName,
                                        SpriteCallback callBack) {
    LoadAsset<const engine::SpriteAtlas>(
        address,
        [this, address, spriteName,
         callBack = std::move(callBack)](std::shared_ptr<const engine::SpriteAtlas> atlas) {
            // The atlas can be dereferenced unchecked because Typed calls this only with a
            // non-null asset of the requested type.
            GiveSprite(address, spriteName, *atlas, callBack);
        },
        false, nullptr);
}

void ResourcesLoader::GiveSprite(const std::string& address, const std::string& spriteName,
                                 const engine::SpriteAtlas& atlas, const SpriteCallback& callBack) {
    std::shared_ptr<const engine::Sprite> sprite = TakeSprite(atlas, spriteName);
    if (!sprite) {
        LogRed("加载图片：" + spriteName + "失败。");
        return;
    }
    if (callBack) callBack(sprite);
    // The sprite is kept even when no callBack was given, so a later request for the same name can
    // reuse it. It is moved only after callBack has received it.
    m_SpritePoolDic[address].push_back(std::move(sprite));
}

IResourceMgr::Loaded ResourcesLoader::LoadResource(const LoadRequest& request) {
    Loaded loaded;
    switch (request.type) {
        case AssetType::Template:
            // A copy is a scene object; a caller asking for an asset type gets none.
            if (!request.kind) loaded = LoadTemplateCopy(request.path);
            break;
        case AssetType::Atlas:
            loaded = LoadAtlasSprite(request.path);
            break;
        default:
            // Without a kind the caller wants a scene object, which these asset types cannot give,
            // so loaded stays empty and is refused below.
            if (request.kind) {
                if (engine::AssetLoader* loader = Engine())
                    loaded.asset = loader->LoadNow(request.path, *request.kind);
            }
            break;
    }
    // The one place where failure is decided: a missing asset and one of the wrong type both end
    // here, and the caller gets an empty Loaded.
    if (request.accepts == nullptr || !request.accepts(loaded)) {
        LogRed(request.path + " load fail!");
        return {};
    }
    return loaded;
}

IResourceMgr::Loaded ResourcesLoader::LoadTemplateCopy(const std::string& path) {
    // The completion makes the copy; waiting for the template lets it run before we return.
    auto made = std::make_shared<Loaded>();
    // The final true makes StartLoad run the completion before it returns, so made is already
    // filled when read below. If the template fails to load, the completion is not called and made
    // stays empty, which LoadResource reports as a failure.
    StartLoad(
        path, engine::AssetKind::Template,
        [this, made, name = GetName(path)](const engine::AssetResult& result) {
            std::shared_ptr<const engine::Prefab> prefab = result.GetTemplate();
            if (!prefab) return;
            engine::GameObject* copy = GetScene().Instantiate(*prefab);
            copy->SetName(name);
            made->instance = copy;
        },
        false, nullptr, true);
    return *made;
}

IResourceMgr::Loaded ResourcesLoader::LoadAtlasSprite(const std::string& path) {
    Loaded loaded;
    const size_t slash = path.rfind('/');
    // "StoreAtlas/1001" splits at index 10 into atlas "StoreAtlas" and sprite "1001". The last
    // slash is used, so the atlas address may itself contain slashes; a path without one, or with
    // its only slash in front, names no atlas.
    if (slash == std::string::npos || slash == 0) return loaded;
    engine::AssetLoader* loader = Engine();
    if (loader == nullptr) return loaded;
    std::shared_ptr<const engine::SpriteAtlas> atlas =
        loader->LoadNow(path.substr(0, slash), engine::AssetKind::SpriteAtlas).GetAtlas();
    if (!atlas) return loaded;
    // This path neither reads nor fills m_SpritePoolDic, so each call makes a new copy.
    if (std::shared_ptr<const engine::Sprite> sprite = TakeSprite(*atlas, path.substr(slash + 1)))
        loaded.asset = engine::AssetResult::Success(std::move(sprite));
    return loaded;
}

void ResourcesLoader::LoadAsyncResource(const std::string&, AssetType, ResultCallback) {}

void ResourcesLoader::OnDestroy() {
    // A completion running after this loader is gone would use a dangling this, so the requests
    // still listed are cancelled first.
    if (engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>())
        for (uint64_t id : m_InFlight) loader->Cancel(engine::AssetRequestId{id});
    m_InFlight.clear();
    Singleton<ResourcesLoader>::OnDestroy();
}

}  // namespace CarGame
