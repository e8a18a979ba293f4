#include "game/LevelBuild.h"

#include "audio_fx/EffectsAudioMgr.h"

namespace CarGame {

void LevelBuild::Run(const std::function<void()>& done) {
    // Nothing may be allocated during a run: effect clips and their sources exist first.
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Preload();
    // Wired to GameRoot::OnPreLoadGameRes (scenery, road, pools, car, camera) when it lands.
    if (done) done();
}

}  // namespace CarGame
