#include "ui/widgets/UIButton.h"

#include <nlohmann/json.hpp>

#include "audio_fx/EffectsAudioMgr.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

void UIButton::OnPointerClick(engine::PointerEventData& data) {
    Button::OnPointerClick(data);
    // The listeners may have closed the playing screen or opened it; the check is after them.
    if (UIManager* mgr = UIManager::Instance()) {
        if (mgr->IsOpen(mgr->GetPanel<PlayingPanel>())) return;
    }
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance()) audio->Play(GlobalEnum::EffectAudioType::Click);
}

engine::UiLayoutLoader::ComponentReader UIButton::LayoutReader() {
    return UIWidgetLayout<UIButton>()
        .Bool("interactable", [](UIButton& b, bool v) { b.interactable = v; })
        .Int("ID", [](UIButton& b, int v) { b.ID = v; })
        .Reader();
}

}  // namespace CarGame
