// The combo number drawn from digit sprites, one image per digit position.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace CarGame {

class CombeNum : public PlayingSubPanel {
public:
    // One image per digit position, left to right.
    std::vector<engine::Image*> PerfectNumList;
    // The digit sprites by digit, taken once from the ten images the layout names
    // ("Image_Number_0" to "Image_Number_9" of the atlas), so showing a number looks
    // nothing up by name.
    std::array<std::shared_ptr<engine::Sprite>, 10> m_NumAtlas{};
    float m_StartPosX = 0.0f;
    // Centres the number on the rectangle's pivot, however many digits it has (the
    // digits keep their step); otherwise the first digit stands at m_StartPosX.
    bool m_Centre = false;

    // Shows n's digits; n <= 0 leaves the last digits in place.
    void OnShowNum(int n);
    // Hides every digit: a new run starts with no combo shown.
    void Clear();

    // Reads the component from a layout ("CombeNum": "PerfectNumList" and "m_NumAtlas"
    // as lists of image paths, "m_StartPosX", "m_Centre").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

    // Resolves the image lists; run by the HUD before the run.
    void Resolve();

private:
    std::vector<std::string> m_NumPaths;
    std::vector<std::string> m_AtlasPaths;
};

}  // namespace CarGame
