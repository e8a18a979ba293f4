/*
 * Passes a prop's sound and vibration requests first to the optional listener, then to the effects
 * audio or the device. The listener hears of a sound even when there is no effects audio manager,
 * but of a vibration only when the player's setting allows it.
 */
#include "game/props/PropFeedback.h"

#include <array>
#include <string>

#include "audio_fx/EffectsAudioMgr.h"
#include "platform/VelbriskToolsManager.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {
constexpr int kMaxSound = 16;

const std::array<std::string, kMaxSound + 1>& SoundPaths() {
    static const std::array<std::string, kMaxSound + 1> paths = [] {
        std::array<std::string, kMaxSound + 1> p;
        for (int i = 0; i <= kMaxSound; ++i) p[static_cast<size_t>(i)] = "Audio/" + std::to_string(i);
        return p;
    }();
    return paths;
}
}  // namespace

void PropFeedback::PlaySound(GlobalEnum::EffectAudioType type) {
    if (s_Listener != nullptr) s_Listener->OnSound(type);
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Play(type);
}

void PropFeedback::PlaySoundAsOf(GlobalEnum::EffectAudioType type, double secondsAgo) {
    if (s_Listener != nullptr) s_Listener->OnSound(type);
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->PlayAsOf(type, secondsAgo);
}

void PropFeedback::VibrateIfOn(int milliseconds) {
    if (!PlayerDataMgr::Instance()->OpenVibrate()) return;
    if (s_Listener != nullptr) s_Listener->OnVibrate(milliseconds);
    VelbriskToolsManager::Vibrator(milliseconds);
}

// Numbers 0 to 16 have a path; others give an empty view. The view points into a static array, so
// it outlives the call.
std::string_view PropFeedback::SoundPath(GlobalEnum::EffectAudioType type) {
    const int n = static_cast<int>(type);
    if (n < 0 || n > kMaxSound) return {};
    return SoundPaths()[static_cast<size_t>(n)];
}

}  // namespace CarGame
