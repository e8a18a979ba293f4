#include "game/LevelBuild.h"

#include "audio_fx/EffectsAudioMgr.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/GameRoot.h"

namespace CarGame {

void LevelBuild::Run(const std::function<void()>& done) {
    // Nothing may be allocated during a run: effect clips and their sources exist first.
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Preload();
    // The car's flights, the camera's views and the screens' animations take tweens
    // during the run: their slots exist first.
    if (GameRoot* root = GameRoot::Instance())
        if (auto* tweens = root->GetScene().GetService<engine::TweenManager>()) tweens->Reserve(512, 64);
    if (GameRoot* root = GameRoot::Instance())
        root->OnPreLoadGameRes(done);
    else if (done)
        done();
}

}  // namespace CarGame
