// The one interface the game gets its packaged assets through: tables, templates,
// sprites from atlases, pictures and sound clips, each addressed by a string.
//
// The five operations are typed templates over untyped virtual forms, so each
// implementation writes every algorithm once and callers name the type they want:
//     mgr->LoadAsset<const engine::TextAsset>("scene", [](auto text) { ... });
//     mgr->LoadSpriteAsset("StoreAtlas", "1001", [](auto sprite) { ... });
//     engine::GameObject* panel = mgr->Load<engine::GameObject>("UI/HomePanel", AssetType::Template);
// A type T is loaded as the engine kind ResourceTraits<T> names (see ResourceTraits.h);
// Load of a Template yields an engine::GameObject in the scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetResult.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "foundation/AssetType.h"
#include "foundation/ResourceTraits.h"

namespace CarGame {

class IResourceMgr {
public:
    template <class T>
    using Completion = std::function<void(std::shared_ptr<T>)>;
    using FailCallback = std::function<void()>;
    using SpriteCallback = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    using ResultCallback = std::function<void(const engine::AssetResult&)>;

    // What a synchronous load yields: an asset, or for a template the copy it made.
    struct Loaded {
        engine::AssetResult asset;
        engine::GameObject* instance = nullptr;
    };
    // A synchronous load as the implementations see it. kind: what T is loaded as (none
    // when T is a scene object); accepts: whether the outcome is the T asked for.
    struct LoadRequest {
        std::string path;
        AssetType type = AssetType::TextAsset;
        std::optional<engine::AssetKind> kind;
        bool (*accepts)(const Loaded&) = nullptr;
    };

    virtual ~IResourceMgr() = default;

    // 1. Synchronous load; none when it fails. Template: a copy of the template, named
    // after the path's last segment; Atlas: "<atlas>/<sprite>"; otherwise the asset at
    // the path in the built-in resources folder.
    template <class T>
    auto Load(const std::string& path, AssetType type) {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, engine::GameObject>) {
            return LoadResource({path, type, std::nullopt, &HoldsInstance}).instance;
        } else {
            using Plain = std::remove_cv_t<T>;
            return LoadResource({path, type, ResourceTraits<Plain>::kind, &HoldsAsset<T>})
                .asset.template Get<T>();
        }
    }

    // 2. An asynchronous form of Load, kept for the interface's shape: no implementation
    // does anything.
    template <class T>
    void LoadAsync(const std::string& path, AssetType type, Completion<T> callBack) {
        LoadAsyncResource(path, type, Typed<T>(std::move(callBack), nullptr));
    }

    // 3. Asynchronous load by address; onComplete (when given) runs in a later frame with
    // the asset, then with autoUnload the address is unloaded. A failure calls only
    // onFailed (when given).
    template <class T>
    void LoadAsset(const std::string& address, Completion<T> onComplete, bool autoUnload = false,
                   FailCallback onFailed = nullptr) {
        using Plain = std::remove_cv_t<T>;
        FailCallback failed = onFailed;
        LoadAssetResource(address, ResourceTraits<Plain>::kind,
                          Typed<T>(std::move(onComplete), std::move(failed)), autoUnload,
                          std::move(onFailed));
    }

    // 4. Releases what was loaded under the address.
    virtual void UnLoadAsset(const std::string& address) = 0;

    // 5. The sprite of that name from the sprite atlas at the address; callBack is not
    // called when the atlas has no such sprite.
    virtual void LoadSpriteAsset(const std::string& address, const std::string& spriteName,
                                 SpriteCallback callBack) = 0;

    // The untyped forms the typed operations forward to.
    virtual Loaded LoadResource(const LoadRequest& request) = 0;
    virtual void LoadAsyncResource(const std::string& path, AssetType type, ResultCallback callBack) = 0;
    virtual void LoadAssetResource(const std::string& address, engine::AssetKind kind,
                                   ResultCallback onComplete, bool autoUnload, FailCallback onFailed) = 0;

private:
    static bool HoldsInstance(const Loaded& loaded) { return loaded.instance != nullptr; }
    template <class T>
    static bool HoldsAsset(const Loaded& loaded) {
        return loaded.asset.template Get<T>() != nullptr;
    }

    // A completion that hands over the asset as a T. A registered loader that produced
    // another type counts as a failure.
    template <class T>
    static ResultCallback Typed(Completion<T> onComplete, FailCallback onWrongType) {
        if (!onComplete) return nullptr;
        return [onComplete = std::move(onComplete),
                onWrongType = std::move(onWrongType)](const engine::AssetResult& result) {
            if (std::shared_ptr<T> asset = result.template Get<T>())
                onComplete(std::move(asset));
            else if (onWrongType)
                onWrongType();
        };
    }
};

}  // namespace CarGame
