// The song entries: what a binding draws from the song and the player's record (and
// that a reused entry keeps nothing of its previous song), the like toggle, the play
// button, the preview, the cover, and the daily entry's countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "menus/DailyMusicItem.h"
#include "menus/MusicItem.h"
#include "menus/TextAutoScrolling.h"
#include "menus_cells/CellFixture.h"
#include "support/LogCapture.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {
namespace {

using namespace celltest;
using EM = EventManager;

// Binds entries to songs with OnInit, then compares what they draw, the player's data, the events
// raised and the lines logged. Player state is prepared before a binding, because the binding
// reads the record, the likes and the current song at that moment. Actions come by a click by
// name, by a button's onClick or by calling the handler, depending on whether the button can be
// reached. Elements are hidden in two ways here: rects by a local scale other than 1, badges by
// their alpha. Covers and previews load over several frames, so those tests run the host before
// they look.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->GetTransform().GetLocalScale().x == 1.0f;
}
// A missing image gives -1, which no expected alpha equals, so a lost reference fails the
// comparison instead of passing as a hidden badge.
float Alpha(const engine::Image* i) {
    return i != nullptr ? i->color.a : -1.0f;
}

class MusicItemTest : public CellFixture {};

TEST_F(MusicItemTest, LayoutsGiveEveryReference) {
    // Capturing starts before the entries are made, so that messages logged while their references
    // are looked up are in the text searched below.
    testing_support::LogCapture log;
    MusicItem* item = Make<MusicItem>("MusicItem");
    DailyMusicItem* daily = Make<DailyMusicItem>("DailyMusicItem");
    const std::string out = log.Take();
    EXPECT_EQ(out.find("nothing at"), std::string::npos) << out;
    ASSERT_NE(item, nullptr);
    ASSERT_NE(daily, nullptr);
    // The casts give both pointers the one type that the braced list needs, and limit the loop to
    // what the two kinds of entry share.
    for (MusicItemBase* e : {static_cast<MusicItemBase*>(item), static_cast<MusicItemBase*>(daily)}) {
        SCOPED_TRACE(e->GetGameObject().GetName());
        EXPECT_NE(e->m_PlayMusicBtn, nullptr);
        EXPECT_NE(e->m_StopMusicBtn, nullptr);
        EXPECT_NE(e->m_PlayGameBtn, nullptr);
        EXPECT_NE(e->m_MusicName, nullptr);
        EXPECT_NE(e->m_SingerName, nullptr);
        EXPECT_NE(e->m_MusicIconImage, nullptr);
        EXPECT_NE(e->m_HasLikeBtn, nullptr);
        // Fatal, unlike its neighbours, because the next two lines dereference it.
        ASSERT_NE(e->m_HasLikeLook, nullptr);
        EXPECT_NE(e->m_HasLikeLook->m_SelectedRect, nullptr);
        EXPECT_NE(e->m_HasLikeLook->m_NormalRect, nullptr);
        EXPECT_NE(e->m_MusicTagNewImage, nullptr);
        EXPECT_NE(e->m_MusicTagHotImage, nullptr);
        EXPECT_NE(e->m_MusicHardText, nullptr);
        EXPECT_NE(e->m_PlayAudioAnim, nullptr);
        // The entry keeps the hash of the name; the listen test checks the same name through
        // IsName.
        EXPECT_EQ(e->m_AudioPlaying, engine::Animator::StringToHash("AudioPlaying"));
        ASSERT_EQ(e->m_MusicIconSubscript.size(), 3u);
        for (auto* mark : e->m_MusicIconSubscript) EXPECT_NE(mark, nullptr);
    }
    EXPECT_NE(item->m_BgObjRect, nullptr);
    EXPECT_NE(item->m_ExtraBgObjRect, nullptr);
    EXPECT_NE(item->m_SelecedAnim, nullptr);
    EXPECT_NE(item->StarsRow(), nullptr);
    ASSERT_EQ(item->m_StarImageList.size(), 3u);
    for (auto* star : item->m_StarImageList) EXPECT_NE(star, nullptr);
    EXPECT_NE(daily->m_CountDownText, nullptr);
}

// One entry bound to song after song: each binding draws everything afresh.
TEST_F(MusicItemTest, ABindingDrawsTheSongAndTheRecordAndKeepsNothingOfTheLastSong) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->UnlockMusic(21, 0, 2, 500, 0);   // unlocked, 2 stars
    player->UnlockMusic(23, -1, 3, 900, 0);  // a record that is not an unlock
    // After this call song 23 counts as liked although its record is locked. The third row needs
    // both at once.
    player->OnChangeCollectMusic(23, false);
    // Song 21 is bound first and last with the same expectations, so anything left over from songs
    // 22 to 24 would show in the last binding.
    const std::vector<MusicData> songs = {Song(21, 4, 2, 2), Song(22, 4, 3, 0), Song(23, 3, 1, 1),
                                          Song(24, 0, 7, 9), Song(21, 4, 2, 2)};
    // Row k belongs to songs[k]; the two lists must keep the same length and order.
    struct Expect {
        const char* hard;
        // The text stands at 440 when the stars row is shown and at 274 when it is not.
        float hardX;
        // Tag 0 gives 0 and 0, tag 1 gives 1 and 0, tag 2 gives 1 and 1. The fourth row has tag 9,
        // so its 1 and 0 are what song 23 left behind: these two values depend on the order of the
        // rows.
        float newAlpha, hotAlpha;
        bool starsRow;
        int lit;
        // An unlocked record gives 0; otherwise the song's own unlock type stands. Song 21 has
        // type 4 but is unlocked, so 0; song 22 has type 4 and no record, so 4.
        int state;
        bool extraBg;
        // Of these rows only state 4 turns the toggle off. State 3 is not unlocked either, yet
        // song 23 keeps its toggle and its liked mark.
        bool likeActive;
        bool lockMark, likedMark, notLikedMark;
    };
    const Expect expects[] = {
        // unlocked with 2 stars: a free entry whatever the song's type; Hot shows both badges
        {"Hard", 440, 1, 1, true, 2, 0, false, true, false, false, true},
        // never unlocked, unlock type 4: locked, no like marks, no badges
        {"Expert", 274, 0, 0, false, 0, 4, false, false, true, false, false},
        // a locked record keeps the song's own type (3): the alternative background; liked
        {"Easy", 274, 1, 0, false, 0, 3, true, true, false, true, false},
        // an unknown difficulty prints its number; an unknown tag leaves the badges alone
        {"7", 274, 1, 0, false, 0, 0, false, true, false, false, true},
        {"Hard", 440, 1, 1, true, 2, 0, false, true, false, false, true},
    };
    MusicItem* item = Make<MusicItem>("MusicItem");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->m_HasLikeLook, nullptr);
    for (size_t k = 0; k < songs.size(); ++k) {
        SCOPED_TRACE("song " + std::to_string(songs[k].id) + " (binding " + std::to_string(k) + ")");
        const Expect& e = expects[k];
        item->OnInit(songs[k]);
        EXPECT_EQ(item->MusicId(), songs[k].id);
        EXPECT_EQ(item->m_MusicHardText->text, e.hard);
        EXPECT_EQ(item->m_MusicHardText->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x,
                  e.hardX);
        EXPECT_EQ(Alpha(item->m_MusicTagNewImage), e.newAlpha);
        EXPECT_EQ(Alpha(item->m_MusicTagHotImage), e.hotAlpha);
        EXPECT_EQ(item->StarsRow()->ActiveSelf(), e.starsRow);
        // A star's lit look is the image of its first child, not the image in the list. Each star
        // must have a child, since front() on an empty list is undefined. Two opaque children out
        // of three give 2 for song 21.
        int lit = 0;
        for (engine::Image* star : item->m_StarImageList)
            lit += star->GetTransform().GetChildren().front()->GetGameObject().GetComponent<engine::Image>()->color.a ==
                           1.0f
                       ? 1
                       : 0;
        EXPECT_EQ(lit, e.lit);
        EXPECT_EQ(item->m_State, e.state);
        EXPECT_EQ(Shown(item->m_ExtraBgObjRect), e.extraBg);
        // The two backgrounds exclude each other, so one flag decides both checks.
        EXPECT_EQ(Shown(item->m_BgObjRect), !e.extraBg);
        EXPECT_EQ(item->m_HasLikeBtn->interactable, e.likeActive);
        EXPECT_EQ(Shown(item->m_MusicIconSubscript[MusicItemBase::kLockMark]), e.lockMark);
        EXPECT_EQ(Shown(item->m_MusicIconSubscript[MusicItemBase::kLikedMark]), e.likedMark);
        EXPECT_EQ(Shown(item->m_MusicIconSubscript[MusicItemBase::kNotLikedMark]), e.notLikedMark);
        EXPECT_EQ(Shown(item->m_HasLikeLook->m_SelectedRect), e.likedMark) << "the toggle's look goes with the mark";
        // This holds for the locked song as well: its cover shows neither like mark, but its
        // toggle still shows the normal look.
        EXPECT_EQ(Shown(item->m_HasLikeLook->m_NormalRect), !e.likedMark);
        EXPECT_TRUE(Shown(item->m_PlayGameBtn));
        EXPECT_EQ(item->m_MusicName->m_Text->text, songs[k].name);
        EXPECT_EQ(item->m_SingerName->m_Text->text, songs[k].singer);
    }
    // The channels are byte values over 255: 0xCB is 203, about 0.796.
    EXPECT_EQ(MusicItemBase::HardColor(1), (engine::Color{0x13 / 255.0f, 0xCB / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(MusicItemBase::HardColor(3), (engine::Color{1.0f, 0x7F / 255.0f, 0x02 / 255.0f, 1.0f}));
    // A difficulty without a colour of its own falls back to white, just as its label falls back
    // to the number.
    EXPECT_EQ(MusicItemBase::HardColor(7), engine::Color::White());
    // The list ends with song 21, whose difficulty is 2.
    EXPECT_EQ(item->m_MusicHardText->color, MusicItemBase::HardColor(2)) << "the last binding's colour";
}

TEST_F(MusicItemTest, ALockedSongIgnoresTheLikeToggleAndStillPlays) {
    MusicItem* item = Make<MusicItem>("MusicItem");
    // Type 4 without a record is what makes this song locked.
    const MusicData song = Song(2, 4);
    item->OnInit(song);
    ui->Run(1);
    EXPECT_FALSE(engine::UiAutomation::ClickByName(ui->Scene(), "HasLikeBtn")) << "the toggle is inert";
    // The click above never gets to the handler, so it is called directly to show that it refuses
    // a locked song by itself and does not rely on the button being off.
    item->OnHasLikeBtn();
    EXPECT_FALSE(PlayerDataMgr::Instance()->ContainsMusic(2));

    Recorder<int> started;
    Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "PlayBtn"));
    EXPECT_EQ(started.calls, (std::vector<int>{2}));
    const PlayerMusicData* record = PlayerDataMgr::Instance()->GetMusicDataByID(2);
    ASSERT_NE(record, nullptr) << "the settlement reads the played song's record";
    // A record does not mean unlocked: its unlockState can be negative, like the -1 given to song
    // 23 in the binding test.
    EXPECT_LT(record->unlockState, 0) << "playing does not unlock";
    EXPECT_TRUE(Events().empty()) << "playing logs nothing";
}

TEST_F(MusicItemTest, LikingLogsAndUnlikingDoesNot) {
    MusicItem* item = Make<MusicItem>("MusicItem");
    // Unlock type 0 makes the song free, so its toggle works without a record.
    const MusicData song = Song(3);
    item->OnInit(song);
    ui->Run(1);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "HasLikeBtn"));
    EXPECT_TRUE(PlayerDataMgr::Instance()->ContainsMusic(3));
    EXPECT_TRUE(Shown(item->m_MusicIconSubscript[MusicItemBase::kLikedMark]));
    EXPECT_FALSE(Shown(item->m_MusicIconSubscript[MusicItemBase::kNotLikedMark]));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "HasLikeBtn"));
    EXPECT_FALSE(PlayerDataMgr::Instance()->ContainsMusic(3));
    EXPECT_FALSE(Shown(item->m_MusicIconSubscript[MusicItemBase::kLikedMark]));
    EXPECT_TRUE(Shown(item->m_MusicIconSubscript[MusicItemBase::kNotLikedMark]));
    // Two clicks, one line. Comparing the whole list also catches an event logged by the second
    // click.
    EXPECT_EQ(Events(), (std::vector<std::string>{R"({"event":"Click_like","params":{"song_id":3}})"}));
}

// Both kinds of entry: each press flips the cover's mark and the toggle's own look together.
TEST_F(MusicItemTest, EachPressOfTheLikeToggleChangesItsLookWithTheCoverMark) {
    const MusicData song = Song(3);
    for (const char* kind : {"MusicItem", "DailyMusicItem"}) {
        SCOPED_TRACE(kind);
        // The template argument is fixed at compile time, so the kind has to choose between two
        // calls. The cast gives both arms a common type, and the std::string makes the comparison
        // one of text, not of pointers.
        MusicItemBase* entry = kind == std::string("MusicItem") ? static_cast<MusicItemBase*>(Make<MusicItem>(kind))
                                                                : Make<DailyMusicItem>(kind);
        ASSERT_NE(entry, nullptr);
        entry->OnInit(song);
        ui->Run(1);
        const ButtonTransition* look = entry->m_HasLikeLook;
        ASSERT_NE(look, nullptr);
        // The sequence assumes the song is not liked at the start; three presses leave it liked.
        for (bool liked : {true, false, true}) {
            // No frame runs between the press and the checks, so the marks and the look must
            // change inside the handler.
            entry->m_HasLikeBtn->onClick.Invoke();
            EXPECT_EQ(PlayerDataMgr::Instance()->ContainsMusic(3), liked);
            EXPECT_EQ(Shown(entry->m_MusicIconSubscript[MusicItemBase::kLikedMark]), liked);
            EXPECT_EQ(Shown(entry->m_MusicIconSubscript[MusicItemBase::kNotLikedMark]), !liked);
            EXPECT_EQ(Shown(look->m_SelectedRect), liked) << "at once, not at the next redraw";
            EXPECT_EQ(Shown(look->m_NormalRect), !liked);
        }
        // Takes back the like left by the third press; otherwise the first press on the second
        // kind of entry would unlike the song and fail.
        PlayerDataMgr::Instance()->OnChangeCollectMusic(3, true);
        // An inactive entry is not wired, so this one takes no part in the next round.
        entry->GetGameObject().SetActive(false);
    }
}

TEST_F(MusicItemTest, AnInactiveEntryIsNotWired) {
    MusicItem* item = Make<MusicItem>("MusicItem");
    const MusicData song = Song(3);
    item->OnInit(song);
    item->GetGameObject().SetActive(false);
    // Invoking onClick goes past any check of visibility, so nothing happens only if the entry
    // took its listeners off when it was deactivated.
    item->m_HasLikeBtn->onClick.Invoke();
    item->m_PlayGameBtn->onClick.Invoke();
    EXPECT_FALSE(PlayerDataMgr::Instance()->ContainsMusic(3));
    // Playing a song creates its record, so a null record shows that the play press had no effect.
    EXPECT_EQ(PlayerDataMgr::Instance()->GetMusicDataByID(3), nullptr);
    item->GetGameObject().SetActive(true);
    item->m_HasLikeBtn->onClick.Invoke();
    // The single press also tells one listener from two: a doubled one would like the song and
    // unlike it again.
    EXPECT_TRUE(PlayerDataMgr::Instance()->ContainsMusic(3)) << "wired again, once";
}

TEST_F(MusicItemTest, ListenMakesTheSongCurrentAndThePlayingSongIgnoresIt) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // Another song has to be current, or the binding would show the preview before Listen is
    // pressed.
    player->OnChangePlayMusicId(1);
    MusicItem* item = Make<MusicItem>("MusicItem");
    const MusicData song = Song(2);
    // The list's part: a change of the current song redraws the entry.
    Scoped redraw{EM::OnPlayMusicAudio.Subscribe(Action<>::Bind(static_cast<MusicItemBase*>(item), &MusicItemBase::RefreshCellView))};
    item->OnInit(song);
    EXPECT_FALSE(item->IsPreviewShown());
    EXPECT_TRUE(Shown(item->m_PlayMusicBtn));

    // The click makes song 2 current, the change is announced, and the subscription above redraws
    // the entry with its preview.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "ListenBtn"));
    EXPECT_EQ(player->CurPlayMusicId(), 2);
    EXPECT_TRUE(item->IsPreviewShown());
    EXPECT_FALSE(Shown(item->m_PlayMusicBtn));
    EXPECT_TRUE(item->m_PlayAudioAnim->GetGameObject().ActiveSelf());
    EXPECT_TRUE(item->m_PlayAudioAnim->GetCurrentAnimatorStateInfo().IsName("AudioPlaying"));
    EXPECT_TRUE(item->m_SelecedAnim->GetGameObject().ActiveSelf());
    // The looks change within the click, but the sound still has to load, so the host runs until
    // the loop plays or the limit is reached.
    ASSERT_TRUE(ui->host.RunUntil([] { return LoopPlaying(2); }, 20)) << "the preview loop starts when loaded";

    // Listen again while it plays: nothing at all (the button sits under the stop button,
    // so it is pressed by hand).
    item->OnPlayMusicBtn();
    EXPECT_TRUE(LoopPlaying(2));
    // Listen was pressed twice, so a single line shows that the second press was not logged
    // either.
    EXPECT_EQ(Events(), (std::vector<std::string>{R"({"event":"Click_Listen","params":{"song_id":2}})"}));

    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "StopBtn"));
    EXPECT_FALSE(LoopPlaying(2));
    EXPECT_FALSE(item->IsPreviewShown());
    EXPECT_FALSE(item->m_SelecedAnim->GetGameObject().ActiveSelf());
    EXPECT_EQ(player->CurPlayMusicId(), 2) << "stopping keeps the current song";
}

TEST_F(MusicItemTest, WithTheMusicOffAPreviewLoadsPaused) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // OnSetSound takes no value and switches the setting over, so it is called only while the
    // sound is on; the assertion confirms the result.
    if (player->IsOpenSound()) player->OnSetSound();
    ASSERT_FALSE(player->IsOpenSound());
    // Set before OnInit, because the binding compares the song with the current one to decide on
    // the preview.
    player->OnChangePlayMusicId(3);
    MusicItem* item = Make<MusicItem>("MusicItem");
    const MusicData song = Song(3);
    item->OnInit(song);
    EXPECT_TRUE(item->IsPreviewShown()) << "the animation shows all the same";
    // Waits for the source to exist, not to play: a paused loop would never satisfy LoopPlaying.
    ASSERT_TRUE(ui->host.RunUntil([] { return LoopSource(3) != nullptr; }, 20));
    EXPECT_TRUE(LoopSource(3)->IsPaused());
}

// The clip comes frames after the request; an entry reused for another song, or hidden,
// meanwhile does not play it.
TEST_F(MusicItemTest, APreviewArrivingAfterTheEntryMovedOnIsDropped) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangePlayMusicId(1);
    MusicItem* item = Make<MusicItem>("MusicItem");
    const MusicData first = Song(1);
    const MusicData second = Song(2);
    item->OnInit(first);
    // The clip must still be on its way here; had it arrived already, the rebinding would prove
    // nothing about late clips.
    ASSERT_EQ(LoopSource(1), nullptr) << "not loaded at once";
    // Song 1 stays current, so this binding wants no preview of its own and only moves the entry
    // on.
    item->OnInit(second);
    // Twenty frames give the late clip time to arrive and be dropped.
    ui->Run(20);
    EXPECT_FALSE(LoopPlaying(1));

    player->OnChangePlayMusicId(2);
    item->OnInit(second);
    // The second way to move on: song 2 is current, so its binding asks for the loop, and the
    // entry is hidden before any frame runs.
    item->GetGameObject().SetActive(false);
    ui->Run(20);
    EXPECT_FALSE(LoopPlaying(2));
}

TEST_F(MusicItemTest, TheDefaultCoverThenTheSongsOwnAndNoneOfAnEarlierSong) {
    MusicItem* item = Make<MusicItem>("MusicItem");
    // The last argument is the cover's id, so song 1 is expected to show the sprite named "2", not
    // "1".
    const MusicData withCover = Song(1, 0, 1, 0, 2);
    const MusicData without = Song(2, 0, 1, 0, 0);
    // Reads the sprite afresh at each call and copes with none being set, so it can be polled
    // while a cover loads.
    auto name = [&] { return item->m_MusicIconImage->sprite ? item->m_MusicIconImage->sprite->name : "<none>"; };
    item->OnInit(without);
    ASSERT_TRUE(ui->host.RunUntil([&] { return name() == "Image_Cover"; }, 5));
    item->OnInit(withCover);
    ASSERT_TRUE(ui->host.RunUntil([&] { return name() == "2"; }, 5)) << "cover 2 of the content folder";

    // Reused for a song without a cover: the old song's cover is gone at once.
    item->OnInit(without);
    // No frame has run since the rebinding, so OnInit itself must have put the default cover back.
    EXPECT_EQ(name(), "Image_Cover");
    // More frames, in case a load begun for the earlier song finishes late and puts its cover
    // back.
    ui->Run(10);
    EXPECT_EQ(name(), "Image_Cover");
}

TEST_F(MusicItemTest, TheDailyEntryIsAlwaysExtraAndCountsDownWhileActive) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    DailyMusicItem* daily = Make<DailyMusicItem>("DailyMusicItem");
    // This text and the position below are taken from the layout before the binding, so the later
    // checks do not depend on the layout's exact values.
    const std::string before = daily->m_CountDownText->text;
    const float hardX =
        daily->m_MusicHardText->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x;
    // Type 4 would lock a plain entry without a record, so an active toggle here comes from the
    // daily entry's own rule.
    const MusicData song = Song(2, 4, 3, 2);
    daily->OnInit(song);
    EXPECT_EQ(daily->m_State, DailyMusicItem::kDailyState);
    EXPECT_TRUE(daily->m_HasLikeBtn->interactable) << "a daily song can be liked whatever its type";
    EXPECT_FALSE(Shown(daily->m_MusicIconSubscript[MusicItemBase::kLockMark]));
    EXPECT_TRUE(Shown(daily->m_MusicIconSubscript[MusicItemBase::kNotLikedMark]));
    EXPECT_EQ(daily->m_MusicHardText->text, "Expert");
    // The plain entry moves this text between 274 and 440; the daily one leaves it where the
    // layout put it.
    EXPECT_EQ(daily->m_MusicHardText->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x,
              hardX);
    EXPECT_EQ(Alpha(daily->m_MusicTagHotImage), 1.0f);
    EXPECT_EQ(daily->m_CountDownText->text, before) << "only the countdown event changes it";

    EM::OnCntTimeNotity.BroadCastEvent("05:12:09");
    EXPECT_EQ(daily->m_CountDownText->text, "Refresh in: 05:12:09");
    daily->GetGameObject().SetActive(false);
    EM::OnCntTimeNotity.BroadCastEvent("05:12:08");
    // The second broadcast ended in 08; the text still ends in 09 because a hidden entry does not
    // listen.
    EXPECT_EQ(daily->m_CountDownText->text, "Refresh in: 05:12:09");

    // The list's playing signal starts or stops the preview by the current song.
    daily->GetGameObject().SetActive(true);
    // The signal below carries no song, so the current one must be set first; the entry compares
    // it with its own when the signal arrives.
    player->OnChangePlayMusicId(2);
    EM::OnMusicListPlaying.BroadCastEvent();
    EXPECT_TRUE(daily->IsPreviewShown());
    player->OnChangePlayMusicId(1);
    EM::OnMusicListPlaying.BroadCastEvent();
    EXPECT_FALSE(daily->IsPreviewShown());
}

TEST_F(MusicItemTest, PlayingTheDailySongMakesItsRecord) {
    DailyMusicItem* daily = Make<DailyMusicItem>("DailyMusicItem");
    const MusicData song = Song(3, 4);
    daily->OnInit(song);
    // Makes sure that the record found after the click was created by playing.
    ASSERT_EQ(PlayerDataMgr::Instance()->GetMusicDataByID(3), nullptr);
    Recorder<int> started;
    Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "PlayBtn"));
    EXPECT_EQ(started.calls, (std::vector<int>{3}));
    const PlayerMusicData* record = PlayerDataMgr::Instance()->GetMusicDataByID(3);
    ASSERT_NE(record, nullptr);
    // A plain entry's play leaves a record too, so the daily field is checked as well as the
    // record's existence.
    EXPECT_GT(record->dailyExperience, 0);
}

TEST_F(MusicItemTest, DailyListenMakesTheSongCurrentAndLogsOnce) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // A different song is current first, so that Listen really changes it and the change is
    // announced.
    player->OnChangePlayMusicId(1);
    DailyMusicItem* daily = Make<DailyMusicItem>("DailyMusicItem");
    const MusicData song = Song(2);
    daily->OnInit(song);
    Counter changes;
    // Subscribed after the binding, so the count covers the click alone.
    Scoped sub{EM::OnPlayMusicAudio.Subscribe(Action<>::Bind(&changes, &Counter::On))};
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "ListenBtn"));
    EXPECT_EQ(player->CurPlayMusicId(), 2);
    EXPECT_EQ(changes.calls, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{R"({"event":"Click_Listen","params":{"song_id":2}})"}));
}

}  // namespace
}  // namespace CarGame
