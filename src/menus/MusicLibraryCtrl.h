// The player's song library as the game sees it while it runs: songs dropped onto the
// window are imported by the app beside the game, which reports here through the
// message queue (the object is named kObjectName); a bar over every screen shows the
// import's progress, a notice says what became of each song, and the song list is asked
// for again so new songs appear (under My music among others) and removed ones go. The
// catalogue is only replaced while the song list page shows, since its entries point
// into it; a change meanwhile waits for the page to open.
#pragma once

#include <string>
#include <string_view>

#include "foundation/Singleton.h"

namespace engine {
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class MusicLibraryCtrl : public Singleton<MusicLibraryCtrl> {
public:
    static constexpr std::string_view kObjectName = "MusicLibraryCtrl";
    // Messages from the importer. Progress: {"index","count","file","share","step"};
    // a song: the importer's JSON line for it; done: {"imported","failed"}.
    static constexpr std::string_view kOnImportProgress = "OnImportProgress";
    static constexpr std::string_view kOnImportSong = "OnImportSong";
    static constexpr std::string_view kOnImportDone = "OnImportDone";

    static constexpr int kSortingOrder = 1090;  // under the notice, above every panel
    static constexpr float kBarHeight = 150.0f;
    static constexpr int kFontSize = 34;

    // Makes the bar now (hidden), so an import later builds nothing.
    void Prepare();

    bool OnMessage(std::string_view method, const std::string& argument) override;

    // Takes a library song out through the content service, says so, and asks for the
    // song list again. False (with a notice) when it could not be removed.
    bool RemoveSong(int id);

    // What the bar shows: whether it shows, its text, the share done (0..1).
    bool BarShown() const { return m_Shown; }
    const std::string& BarText() const;
    float BarShare() const { return m_Share; }
    // True while a song-list change waits for the song list page to open.
    bool RefreshPending() const { return m_RefreshPending; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build();
    void ShowBar(bool shown);
    void SetProgress(float share, std::string text);
    void OnSongListShown(bool shown);
    void RequestRefresh();
    void Refresh();

    engine::CanvasScaler* m_Scaler = nullptr;
    engine::RectTransform* m_Fill = nullptr;
    engine::Text* m_Text = nullptr;
    bool m_Shown = false;
    float m_Share = 0.0f;
    bool m_ListShown = false;
    bool m_RefreshPending = false;
    bool m_Refreshing = false;
    bool m_Listening = false;
};

}  // namespace CarGame
