// The gold-and-stars bar of the song list and store pages: the player's gold and total
// stars, rewritten whenever either changes while the bar is shown, and the point that
// flying gold heads for.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace CarGame {

class PlayerTitleDataCtrl : public engine::Component {
public:
    engine::Text* GoldText = nullptr;
    engine::Text* CupText = nullptr;
    engine::Image* m_GoldImage = nullptr;

    void OnChangeGoldNotify();
    void OnChangeTotalStarNumNotify();

    // Reads the bar from a layout ("PlayerTitleDataCtrl"): "GoldText", "CupText" and
    // "m_GoldImage" as paths of objects below it.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolvePaths();

    std::string m_GoldTextPath, m_CupTextPath, m_GoldImagePath;
    bool m_Listening = false;
};

}  // namespace CarGame
