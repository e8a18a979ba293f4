/*
 * Builds one effect object per kind up front and replays it on request. Awake loads each template,
 * hangs a copy under the manager's own transform, tags its player with the kind and adds it to
 * m_EffectList. Play and stop requests then look the player up by that tag. A kind whose template
 * or player component is missing gets no entry, so later lookups for it return null.
 */
#include "audio_fx/EffectsMgr.h"

#include "audio_fx/EffectPlayer.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

std::string EffectsMgr::AddressOf(GlobalEnum::EffectsType type) {
    switch (type) {
        case GlobalEnum::EffectsType::MusicLoadingFx:
            return "Effects/MusicLoadingFx";
        case GlobalEnum::EffectsType::Home:
            return "Effects/Home";
        case GlobalEnum::EffectsType::Energy:
            return "Effects/Energy";
        case GlobalEnum::EffectsType::UiClick:
            return "Effects/UiClick";
    }
    // A kind without its own case still gets a printable address from its number: value 9 gives
    // "Effects/9". PlayEffects relies on this when it logs an unknown kind.
    return "Effects/" + std::to_string(static_cast<int>(type));
}

void EffectsMgr::Awake() {
    engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>();
    // Without a loader the list stays empty, and every later play request ends in the log line.
    if (loader == nullptr) return;
    for (GlobalEnum::EffectsType kind : kKinds) {
        const std::string address = AddressOf(kind);
        std::shared_ptr<const engine::Prefab> prefab =
            loader->LoadNow(address, engine::AssetKind::Template).GetTemplate();
        if (!prefab) {
            Tools::Debug(GlobalEnum::DebugColor::Yellow, "EffectsMgr: 没有特效模板 " + address);
            continue;
        }
        engine::GameObject* made = GetScene().Instantiate(*prefab, &GetGameObject().GetTransform());
        auto* player = made->GetComponent<EffectPlayer>();
        if (player == nullptr) {
            Tools::Debug(GlobalEnum::DebugColor::Yellow, "EffectsMgr: 特效模板没有EffectPlayer " + address);
            continue;
        }
        // Find matches on this tag alone, so it has to be set before the player can be requested.
        player->EffectsType = kind;
        made->SetActive(false);  // inactive until played
        m_EffectList.push_back(player);
    }
}

EffectPlayer* EffectsMgr::Find(GlobalEnum::EffectsType type) const {
    for (EffectPlayer* player : m_EffectList)
        if (player != nullptr && player->EffectsType == type) return player;
    return nullptr;
}

void EffectsMgr::PlayEffects(GlobalEnum::EffectsType type, int orderLayer, const engine::Vector3& pos,
                             bool isLoop) {
    EffectPlayer* player = Find(type);
    if (player == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "EffectsMgr: 没有该类型的特效 " + AddressOf(type));
        return;
    }
    player->OnPlay(orderLayer, pos, isLoop);
}

void EffectsMgr::StopEffects(GlobalEnum::EffectsType type) {
    // Unlike PlayEffects, a kind without a player is passed over without a log.
    if (EffectPlayer* player = Find(type)) player->OnStop();
}

}  // namespace CarGame
