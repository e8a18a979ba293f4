// The 3-2-1 countdown shown before driving resumes after a pause or a revive.
#pragma once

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

class GameCountDownPanel : public PlayingSubPanel {
public:
    // Index 0 the digit one, 1 the digit two, 2 the digit three; taken from the images
    // the layout names, which hold them.
    std::vector<std::shared_ptr<engine::Sprite>> m_CountDownSpriteList;
    engine::Image* m_Image = nullptr;
    int m_Time = 3;

    GameCountDownPanel();

    // Every second while shown: the next digit, or the end of the countdown.
    void OnCountDown();
    // The index of the sprite shown now (-1 before the first showing).
    int ShownSpriteIndex() const { return m_ShownSprite; }

    // Reads the panel from a layout ("GameCountDownPanel": "m_Image", and
    // "m_CountDownSpriteList" as a list of image paths).
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
    void OnDisable() override;

private:
    void ShowSprite(int index);
    void ResolveSprites();


    std::vector<std::string> m_SpritePaths;
    int m_ShownSprite = -1;
};

}  // namespace CarGame
