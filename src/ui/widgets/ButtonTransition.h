// A two-look toggle for tab and switch buttons: the selected look and the normal look
// are two rectangles of which exactly one is shown (scale one, the other zero).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace CarGame {

class ButtonTransition : public engine::Component {
public:
    engine::RectTransform* m_SelectedRect = nullptr;
    engine::RectTransform* m_NormalRect = nullptr;

    void OnSetBtnStyle(bool selected);

    // Reads the toggle from a layout ("ButtonTransition": "m_SelectedRect" and
    // "m_NormalRect" as paths below the object).
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;

private:
    // The layout's paths name children, which exist once the object wakes.
    void ResolvePaths();

    std::string m_SelectedPath;
    std::string m_NormalPath;
};

}  // namespace CarGame
