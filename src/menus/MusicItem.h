// The ordinary entry of a song list: cover, name, singer, difficulty, badges, the
// player's stars for the song, like toggle, preview buttons and play button, redrawn
// whole from the song and the player's progress at each binding.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "menus/MusicItemBase.h"
#include "progress/PlayerMusicData.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace CarGame {

class MusicItem : public MusicItemBase {
public:
    // The difficulty's x when the song is unlocked (the stars row takes the room before
    // it) and when it is not.
    static constexpr float kHardXUnlocked = 440.0f;
    static constexpr float kHardXLocked = 274.0f;

    engine::RectTransform* m_BgObjRect = nullptr;
    // Shown instead of the normal background while m_State is Extra (3).
    engine::RectTransform* m_ExtraBgObjRect = nullptr;
    // One per star; each has a child image lit or not. Their common parent is the row.
    std::vector<engine::Image*> m_StarImageList;
    // The highlight shown while the entry's preview plays.
    engine::RectTransform* m_SelecedAnim = nullptr;
    // The player's record of the song, looked up at each binding.
    std::optional<PlayerMusicData> m_PlayerMusicData;

    MusicItem();

    void OnInit(const MusicData& data) override;
    void OnPlayMusicBtn() override;
    void OnPlayGameBtn() override;

    // The stars row: the parent of the star images.
    engine::GameObject* StarsRow() const;

    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void ShowPlayingHighlight(bool shown) override;

private:
    void DrawStars(bool unlocked);
};

}  // namespace CarGame
