// One ready-made screen effect of a kind: moved, sorted in front of its panel and
// restarted each time the kind is played, so playing creates nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class ParticleSystem;
}

namespace CarGame {

class EffectPlayer : public engine::Component {
public:
    // The systems that make up the effect, in the order they are sorted and restarted.
    std::vector<engine::ParticleSystem*> m_ParticleList;
    GlobalEnum::EffectsType EffectsType = GlobalEnum::EffectsType::MusicLoadingFx;

    // Activates the object at pos and plays it.
    void OnPlay(int orderLayer, const engine::Vector3& pos, bool isLoop);
    void OnPlay(int orderLayer, bool isLoop);
    // Sorts every system at orderLayer; without isLoop also restarts each from time 0.
    void Play(int orderLayer, bool isLoop);
    // Deactivates the object, which stops every system on it at once.
    void OnStop();
    void OnChangePos(const engine::Vector3& pos);
};

}  // namespace CarGame
