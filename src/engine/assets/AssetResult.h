// The outcome of one load: success with a typed object, or a failure with its reason.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetResult {
public:
    bool ok = false;
    std::string error;  // empty when ok
    std::string address;
    AssetKind kind = AssetKind::Text;

    explicit operator bool() const { return ok; }

    // The loaded object when it is a T (const or not), else null.
    template <class T>
    std::shared_ptr<T> Get() const {
        using Plain = std::remove_const_t<T>;
        if (!ok || !m_Object || m_Type != std::type_index(typeid(Plain))) return nullptr;
        return std::static_pointer_cast<Plain>(m_Object);
    }
    std::shared_ptr<const TextAsset> GetText() const { return Get<const TextAsset>(); }
    // Not const: sprites share their picture through shared_ptr<Texture>.
    std::shared_ptr<Texture> GetTexture() const { return Get<Texture>(); }
    std::shared_ptr<const Sprite> GetSprite() const { return Get<const Sprite>(); }
    std::shared_ptr<const SpriteAtlas> GetAtlas() const { return Get<const SpriteAtlas>(); }
    std::shared_ptr<const Prefab> GetTemplate() const { return Get<const Prefab>(); }

    // For loaders (built-in and registered): a null object counts as a failure.
    template <class T>
    static AssetResult Success(std::shared_ptr<T> object) {
        if (!object) return Failure("the loader produced nothing");
        AssetResult r;
        r.ok = true;
        r.m_Type = std::type_index(typeid(std::remove_const_t<T>));
        r.m_Object = std::const_pointer_cast<std::remove_const_t<T>>(std::move(object));
        return r;
    }
    static AssetResult Failure(std::string why) {
        AssetResult r;
        r.error = std::move(why);
        return r;
    }

private:
    std::shared_ptr<void> m_Object;
    std::type_index m_Type = std::type_index(typeid(void));
};

}  // namespace engine
