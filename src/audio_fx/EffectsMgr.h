// Plays the screen's particle effects by kind: one ready-made effect object per kind,
// moved, put in front of the right panel and restarted each time it is played.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Singleton.h"

namespace CarGame {

class EffectPlayer;

class EffectsMgr : public Singleton<EffectsMgr> {
public:
    // The kinds in use and the template addresses their effect objects are made from.
    static constexpr GlobalEnum::EffectsType kKinds[] = {
        GlobalEnum::EffectsType::MusicLoadingFx, GlobalEnum::EffectsType::Home,
        GlobalEnum::EffectsType::Energy, GlobalEnum::EffectsType::UiClick};
    static std::string AddressOf(GlobalEnum::EffectsType type);

    // One player per kind, made from the effect templates when the manager is created.
    std::vector<EffectPlayer*> m_EffectList;

    // A kind without a player logs and does nothing.
    void PlayEffects(GlobalEnum::EffectsType type, int orderLayer, const engine::Vector3& pos, bool isLoop);

    // Where flying gold heads for: the gold icon of the gold-and-stars bar on show.
    engine::Vector3 GoldTargetPso = engine::Vector3::Zero();
    void StopEffects(GlobalEnum::EffectsType type);
    EffectPlayer* Find(GlobalEnum::EffectsType type) const;

protected:
    void Awake() override;
};

}  // namespace CarGame
