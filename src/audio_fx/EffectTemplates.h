// The screen effects' object templates, built in code and registered on the asset loader
// under EffectsMgr::AddressOf(kind); the integrator calls this at scene build, before
// EffectsMgr is first used.
#pragma once

namespace engine {
class AssetLoader;
}

namespace CarGame {

void RegisterEffectTemplates(engine::AssetLoader& loader);

}  // namespace CarGame
