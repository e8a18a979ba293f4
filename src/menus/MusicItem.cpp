/*
 * Draws an ordinary song entry from a song and the player's record of it, and handles its preview
 * and play clicks. OnInit decides whether the song is unlocked, derives m_State from that, and
 * then runs the shared drawing steps of the base, some of which read that state. A preview click
 * does not start the sound itself: it changes the current preview id in PlayerDataMgr, and the
 * redraw that follows starts it. A play click prepares the player's record and then broadcasts the
 * song id.
 */
#include "menus/MusicItem.h"

#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicData.h"
#include "content/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "progress/PlayerDataMgr.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
constexpr int kExtraState = static_cast<int>(GlobalEnum::MusicType::Extra);
constexpr int kFreeState = static_cast<int>(GlobalEnum::MusicType::Free);
}  // namespace

MusicItem::MusicItem() {
    Ref("m_BgObjRect", &m_BgObjRect);
    Ref("m_ExtraBgObjRect", &m_ExtraBgObjRect);
    RefList("m_StarImageList", &m_StarImageList);
    Ref("m_SelecedAnim", &m_SelecedAnim);
}

// The row is found through the first star that is set and has a parent, so a missing star at the
// front of the list does no harm.
engine::GameObject* MusicItem::StarsRow() const {
    for (engine::Image* star : m_StarImageList)
        if (star != nullptr)
            if (engine::Transform* parent = star->GetTransform().GetParent()) return &parent->GetGameObject();
    return nullptr;
}

void MusicItem::OnInit(const MusicData& data) {
    BeginBinding(data);
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const PlayerMusicData* record = player->GetMusicDataByID(data.id);
    if (record != nullptr)
        m_PlayerMusicData = *record;
    else
        m_PlayerMusicData.reset();
    // A record alone does not unlock a song: one with a negative unlockState still counts as
    // locked, while 0 and above count as unlocked.
    const bool unlocked = m_PlayerMusicData && m_PlayerMusicData->unlockState >= 0;

    DrawHard(data.hard);
    if (m_MusicHardText != nullptr)
        if (auto* rt = m_MusicHardText->GetGameObject().GetComponent<engine::RectTransform>())
            rt->anchoredPosition.x = unlocked ? kHardXUnlocked : kHardXLocked;
    DrawBadges(data.tag);
    DrawStars(unlocked);

    // The player's unlock wins over the catalogue: a song with unlock_type 3 gets the extra
    // background while locked, but the normal one once its unlockState is 0 or more.
    // DrawCornerMarks reads m_State, so it must be set before that call.
    m_State = unlocked ? kFreeState : data.unlock_type;
    SetShown(m_PlayGameBtn, true);
    SetShown(m_RemoveBtn, data.IsLibrarySong());
    if (kLockMark < m_MusicIconSubscript.size()) SetShown(m_MusicIconSubscript[kLockMark], false);
    const bool extra = m_State == kExtraState;
    SetShown(m_ExtraBgObjRect, extra);
    SetShown(m_BgObjRect, !extra);

    DrawCornerMarks();
    LoadCover();
    DrawNames();
    SyncPreview();
}

void MusicItem::DrawStars(bool unlocked) {
    if (engine::GameObject* row = StarsRow()) row->SetActive(unlocked);
    // Reading the record here relies on unlocked being true only when a record exists.
    const int stars = unlocked ? m_PlayerMusicData->musicStarNum : 0;
    for (size_t i = 0; i < m_StarImageList.size(); ++i) {
        engine::Image* star = m_StarImageList[i];
        // The lit picture is the star's first child. It is switched by alpha, so with musicStarNum
        // 2 the children at indexes 0 and 1 are opaque and later ones are clear.
        if (star == nullptr || star->GetTransform().GetChildren().empty()) continue;
        auto* lit = star->GetTransform().GetChildren().front()->GetGameObject().GetComponent<engine::Image>();
        if (lit == nullptr) continue;
        lit->color = static_cast<int>(i) < stars ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                 : engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    }
}

void MusicItem::ShowPlayingHighlight(bool shown) {
    if (m_SelecedAnim != nullptr) m_SelecedAnim->GetGameObject().SetActive(shown);
}

void MusicItem::OnPlayMusicBtn() {
    const int id = MusicId();
    if (id == 0) return;
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    if (music != nullptr) {
        // Clicking a preview that already plays changes nothing and sends no event.
        if (music->GetIsPlaying(std::to_string(id), true)) return;
        // Loops of other songs are stopped before the id changes, so two previews do not overlap.
        music->StopAllLoop();
    }
    OnStopAudio();
    NetworkManager::OnLogEvent("Click_Listen", {{"song_id", id}});
    // Raises OnPlayMusicAudio: the list redraws its entries and this one starts its preview.
    PlayerDataMgr::Instance()->OnChangePlayMusicId(id);
}

void MusicItem::OnPlayGameBtn() {
    const int id = MusicId();
    if (id == 0) return;
    // The settlement reads the played song's record, so the song gets one first.
    PlayerDataMgr::Instance()->OnFreePlayExperience(id);
    EventManager::OnMusicItemPlayGame.BroadCastEvent(id);
}

// Each key must match one registered with Ref, RefList or RefAnimator. The built layout ignores
// the result of SetPath, so a key listed here but not registered would be dropped without a
// message.
engine::UiLayoutLoader::ComponentReader MusicItem::LayoutReader() {
    return CellLayoutReader<MusicItem>(
        {"m_BgObjRect", "m_ExtraBgObjRect", "m_PlayMusicBtn", "m_StopMusicBtn", "m_PlayGameBtn", "m_RemoveBtn", "m_MusicName",
         "m_SingerName", "m_MusicIconImage", "m_HasLikeBtn", "m_MusicTagNewImage", "m_MusicTagHotImage",
         "m_MusicHardText", "m_PlayAudioAnim", "m_SelecedAnim"},
        {"m_StarImageList", "m_MusicIconSubscript"});
}

}  // namespace CarGame
