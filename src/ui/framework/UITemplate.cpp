/*
 * Fetches a template synchronously for a component and turns each failure into one log line and a
 * null result.
 */
#include "ui/framework/UITemplate.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

std::shared_ptr<const engine::Prefab> UITemplate::LoadNow(const engine::Component& owner, std::string_view what,
                                                          const std::string& address) {
    if (address.empty()) return nullptr;
    auto* assets = owner.GetScene().GetService<engine::AssetLoader>();
    engine::AssetResult r;
    if (assets != nullptr)
        r = assets->WaitForCompletion(address, engine::AssetKind::Template);
    else
        r.error = "no asset loader";
    // Both failures meet here, so one check reports them. For an owner "Shop" and a what of
    // "cell", the line reads "Shop: cannot load the cell template <address>: no asset loader".
    std::shared_ptr<const engine::Prefab> prefab = r.GetTemplate();
    if (prefab == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Red, owner.GetGameObject().GetName() + ": cannot load the " +
                                                      std::string(what) + " template " + address + ": " + r.error);
    return prefab;
}

}  // namespace CarGame
