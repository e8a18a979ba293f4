// One tab of the home screen's category row: its label, and the selected look while its
// category is the chosen one. Tapping it chooses its category.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace CarGame {

class UIButton;

class HomeCategoryTabItem : public engine::ScrollListCellView {
public:
    static constexpr int kSelectedFontSize = 40;
    static constexpr int kNormalFontSize = 30;

    UIButton* m_Btn = nullptr;
    engine::Text* m_TypeText = nullptr;
    engine::Image* m_SelectedImage = nullptr;
    engine::Color m_SelectedTypeTextColor = engine::Color::White();
    engine::Color m_NormalTypeTextColor = engine::Color::White();
    GlobalEnum::MusicTitleType m_Type = GlobalEnum::MusicTitleType::All;

    // The tab's name, which is also its label: "All", "New", "Hard", "Expert", "Favorite",
    // "My music".
    static std::string_view TypeName(GlobalEnum::MusicTitleType type);
    // The tab button's object name: "Tab" and the name in camel case ("TabMyMusic").
    static std::string ButtonName(GlobalEnum::MusicTitleType type);

    void OnInit(GlobalEnum::MusicTitleType type);
    // The tab's button: chooses its category (also when it is the chosen one).
    void OnChangeMusicList();
    void OnChangeState(GlobalEnum::MusicTitleType type);
    void SelectedState();
    void NormalState();

    // Reads the tab from a layout ("HomeCategoryTabItem"): "m_Btn", "m_TypeText" and
    // "m_SelectedImage" as paths below it, the two label colours as "#RRGGBB[AA]".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolvePaths();

    std::string m_BtnPath, m_TypeTextPath, m_SelectedImagePath;
    bool m_Listening = false;
    engine::UiEvent<>::ListenerId m_ClickListener = 0;
    UIButton* m_WiredBtn = nullptr;
};

}  // namespace CarGame
