#include "game/LevelBuild.h"

#include "audio_fx/EffectsAudioMgr.h"
#include "game/GameRoot.h"

namespace CarGame {

void LevelBuild::Run(const std::function<void()>& done) {
    // Nothing may be allocated during a run: effect clips and their sources exist first.
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Preload();
    if (GameRoot* root = GameRoot::Instance())
        root->OnPreLoadGameRes(done);
    else if (done)
        done();
}

}  // namespace CarGame
