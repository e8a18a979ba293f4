/*
 * Fills and runs the list entry for the daily song on top of MusicItemBase. OnInit binds a song
 * and draws it, the two buttons hand the song id to PlayerDataMgr and the event system, and two
 * events keep the countdown text and the preview current. OnWire and OnUnwire add and drop those
 * event handlers as a pair, guarded by m_Listening.
 */
#include "menus/DailyMusicItem.h"

#include <string_view>

#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicData.h"
#include "content/NetworkManager.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

DailyMusicItem::DailyMusicItem() {
    Ref("m_CountDownText", &m_CountDownText);
}

void DailyMusicItem::OnInit(const MusicData& data) {
    BeginBinding(data);
    DrawHard(data.hard);
    DrawBadges(data.tag);
    m_State = kDailyState;
    SetShown(m_PlayGameBtn, true);
    DrawCornerMarks();
    LoadCover();
    DrawNames();
    SyncPreview();
}

void DailyMusicItem::OnPlayMusicBtn() {
    const int id = MusicId();
    // With id 0 there is no song to act on, so the press does nothing.
    if (id == 0) return;
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    // A press while this song already plays must not change the play song or stop the loops again.
    if (music != nullptr && music->GetIsPlaying(std::to_string(id), true)) return;
    PlayerDataMgr::Instance()->OnChangePlayMusicId(id);
    if (music != nullptr) music->StopAllLoop();
    NetworkManager::OnLogEvent("Click_Listen", {{"song_id", id}});
}

void DailyMusicItem::OnPlayGameBtn() {
    const int id = MusicId();
    if (id == 0) return;
    // Also makes the song's record when there is none: the settlement reads it.
    PlayerDataMgr::Instance()->OnDailyExperience(id);
    // Sent last, since HomePanel closes itself on this event.
    EventManager::OnMusicItemPlayGame.BroadCastEvent(id);
}

void DailyMusicItem::OnTimeNotity(const std::string& time) {
    if (m_CountDownText == nullptr) return;
    // Rewritten in place every second: the room of the first text is reused.
    std::string& text = m_CountDownText->text;
    constexpr std::string_view prefix = kCountDownPrefix;
    // "05:12:09" gives "Refresh in: 05:12:09"; assign drops the previous second's text first, else
    // the times would pile up.
    text.assign(prefix);
    text.append(time);
}

void DailyMusicItem::OnMusicListPlaying() {
    // The event can come before OnInit has given the entry a song.
    if (m_Data == nullptr) return;
    SyncPreview();
}

void DailyMusicItem::OnWire() {
    // A second call without OnUnwire in between would add both handlers twice.
    if (m_Listening) return;
    m_Listening = true;
    EventManager::OnCntTimeNotity.AddEventHandler(
        Action<const std::string&>::Bind(this, &DailyMusicItem::OnTimeNotity));
    EventManager::OnMusicListPlaying.AddEventHandler(Action<>::Bind(this, &DailyMusicItem::OnMusicListPlaying));
}

void DailyMusicItem::OnUnwire() {
    if (!m_Listening) return;
    m_Listening = false;
    // Each Bind must name the same object and method as in OnWire.
    EventManager::OnCntTimeNotity.RemoveEventHandler(
        Action<const std::string&>::Bind(this, &DailyMusicItem::OnTimeNotity));
    EventManager::OnMusicListPlaying.RemoveEventHandler(Action<>::Bind(this, &DailyMusicItem::OnMusicListPlaying));
}

engine::UiLayoutLoader::ComponentReader DailyMusicItem::LayoutReader() {
    return CellLayoutReader<DailyMusicItem>(
        {"m_PlayMusicBtn", "m_StopMusicBtn", "m_PlayGameBtn", "m_MusicName", "m_SingerName", "m_MusicIconImage",
         "m_HasLikeBtn", "m_MusicTagNewImage", "m_MusicTagHotImage", "m_MusicHardText", "m_PlayAudioAnim",
         "m_CountDownText"},
        {"m_MusicIconSubscript"});
}

}  // namespace CarGame
