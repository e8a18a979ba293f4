// The daily song's entry of a song list: the song entry's cover, names, difficulty,
// badges, like toggle, preview and play buttons, without stars, plus the time left until
// the daily song changes.
#pragma once

#include <string>

#include "engine/ui/UiLayoutLoader.h"
#include "menus/MusicItemBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace CarGame {

class DailyMusicItem : public MusicItemBase {
public:
    static constexpr const char* kCountDownPrefix = "Refresh in: ";
    // The daily entry's state, whatever the song's unlock type.
    static constexpr int kDailyState = 3;

    engine::Text* m_CountDownText = nullptr;

    DailyMusicItem();

    void OnInit(const MusicData& data) override;
    void OnPlayMusicBtn() override;
    void OnPlayGameBtn() override;
    // The countdown, "05:12:09", once a second while the entry is active.
    void OnTimeNotity(const std::string& time);
    // Starts the preview when the song is the current play song, else stops it.
    void OnMusicListPlaying();

    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnWire() override;
    void OnUnwire() override;

private:
    bool m_Listening = false;
};

}  // namespace CarGame
