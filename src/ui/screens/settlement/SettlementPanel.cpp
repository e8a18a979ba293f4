/*
 * Turns a finished run into stored progress and a result screen. OnOpen takes hold of the Ctrl,
 * registers the listeners, starts the song, picks the next one and calls OnSetData, which reads
 * the run's counters from GameDataMgr, applies the car's bonus, writes the result to PlayerDataMgr
 * and saves. The star slots play later, from timers that point into m_CupTasks, so that vector
 * must keep its size while they are pending. The ways out to a song or to the home screen go
 * through Close, which withdraws listeners and timers and resets the counters.
 */
#include "ui/screens/settlement/SettlementPanel.h"

#include "game/flow/GameRoot.h"

#include "menus/HomePanel.h"

#include <algorithm>
#include <utility>

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicListDataMgr.h"
#include "content/NetworkManager.h"
#include "content/StoreDataMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Saturating.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "menus/TextAutoScrolling.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settlement/SettlementPanelCtrl.h"
#include "ui/screens/settlement/SettlementSongScroller.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/ConfettiRain.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;

// Shown by scale one with its animator running, hidden by scale zero with it stopped.
void ShowButton(UIButton* button, bool show) {
    if (button == nullptr) return;
    engine::GameObject& go = button->GetGameObject();
    go.GetTransform().SetLocalScale(show ? engine::Vector3::One() : engine::Vector3::Zero());
    if (auto* animator = go.GetComponent<engine::Animator>()) animator->SetEnabled(show);
}

// Adds skillNum times the value on top of the value when the car's skill is of the wanted type,
// and returns the value untouched otherwise. A value of 1000 with a skillNum of 0.25 gives 250 +
// 1000 = 1250.
int ApplyBonus(int value, int carSkillType, int wanted, float skillNum) {
    if (carSkillType != wanted) return value;
    return Saturating::FromFloat(skillNum * static_cast<float>(value) + static_cast<float>(value));
}

// The result may be null; OnSetData then counts the run without a bonus.
const CarTable* CurrentCar() {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    return StoreDataMgr::Instance()->GetCarTableById(player->CurCarId());
}

// With the music setting off the loop is started paused: the setting's switch resumes it
// later, and a paused loop is not restarted by the song entries asking after it.
void HoldWhileMusicOff(MusicAudioMgr& music, const std::string& name) {
    if (!PlayerDataMgr::Instance()->IsOpenSound()) music.PauceLoop(name);
}
}  // namespace

SettlementPanel::SettlementPanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::SettlementPanel), std::move(param)) {}

SettlementPanel::~SettlementPanel() {
    // Pending timers hold addresses inside m_CupTasks, so they have to be withdrawn before the
    // vector goes away with the panel.
    CancelCupTasks();
}

void SettlementPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    // No template yet: its arrival opens the panel again.
    if (mPanelRoot == nullptr) return;
    // The cast gives null both for a missing Ctrl and for one of another type. The opening ends
    // there in either case, before any figure is written.
    m_Ctrl = dynamic_cast<SettlementPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, mUiname + ": the template's Ctrl is not a SettlementPanelCtrl");
        return;
    }
    // Opening an open panel again must not register anything twice.
    m_Ctrl->RemoveAllListener();
    // The subscription is handed to the Ctrl and not kept by the panel, which is why Close has no
    // matching unsubscribe.
    m_Ctrl->AutoRelease(
        EventManager::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(this, &SettlementPanel::OnMusicItemPlayGame)));

    // The confetti over the screen, falling as the first star fills in.
    m_Confetti = mPanelRoot->GetComponent<ConfettiRain>();
    if (m_Confetti == nullptr) m_Confetti = mPanelRoot->AddComponent<ConfettiRain>();
    // The component may be left from an earlier opening and still be raining; PlayCup starts it
    // again when the first star fills.
    m_Confetti->Stop();

    m_NextId = 0;
    // The clip name, the like state, the next song and the stored record all go by this id, so it
    // has to be set before the steps below.
    m_CurMuscId = PlayerDataMgr::Instance()->CurPlayMusicId();
    AddButtonListeners();
    Playcurrentmusical();
    if (m_Ctrl->CarRawImage != nullptr) m_Ctrl->CarRawImage->texture = RendererTextureMgr::Instance()->OnGetRt();
    if (m_Ctrl->LikeBtn != nullptr)
        m_Ctrl->LikeBtn->OnSetBtnStyle(PlayerDataMgr::Instance()->ContainsMusic(m_CurMuscId));
    OnSetNextBtn();
    OnSetData();
    if (m_Ctrl->ScrollerPanel != nullptr) m_Ctrl->ScrollerPanel->OnShow(true);
}

// Loops the current song, whose clip goes by the song id written as text. A clip already held
// plays at once; otherwise it is requested and starts when the answer arrives.
void SettlementPanel::Playcurrentmusical() {
    const std::string name = SongClipName();
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    if (music == nullptr) return;
    if (std::shared_ptr<engine::AudioClip> clip = music->GetAudioClip(name, true)) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "PLaying " + name);
        music->Play(name, true);
        HoldWhileMusicOff(*music, name);
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (network == nullptr) return;
    // The answer can arrive after the panel is destroyed. The callback therefore holds a token to
    // test and its own copy of the name, and does not touch the panel.
    std::weak_ptr<int> alive = LifeToken();
    network->GetMusicAudio(
        m_CurMuscId, true,
        [alive, name](std::shared_ptr<engine::AudioClip> clip) {
            if (alive.expired() || clip == nullptr) return;
            MusicAudioMgr* m = MusicAudioMgr::Instance();
            if (m == nullptr) return;
            Tools::Debug(GlobalEnum::DebugColor::Red, "Load end " + name);
            m->OnAddMusic(clip, true);
            m->Play(clip, true);
            HoldWhileMusicOff(*m, name);
        },
        nullptr);
}

void SettlementPanel::OnSetNextBtn() {
    MusicListDataMgr* catalogue = MusicListDataMgr::Instance();
    const MusicData* current = catalogue->GetMusicDataById(m_CurMuscId);
    // The next song is the one a level higher, and the comparison keeps that addition from
    // overflowing. With levels 1 to 3 and the current song at 3, level 4 finds nothing and the
    // choice falls to the first entry below.
    const MusicData* next = current != nullptr && current->level < Saturating::kMax
                                ? catalogue->GetMusicDataByLevel(current->level + 1)
                                : nullptr;
    // After the last song of the catalogue the list starts over; with no catalogue at all
    // the same song is played again.
    if (next == nullptr && !catalogue->AllMusicDatas().empty()) next = &catalogue->AllMusicDatas().front();
    m_NextId = next != nullptr ? next->id : m_CurMuscId;
    if (m_Ctrl == nullptr) return;
    ShowButton(m_Ctrl->NextBtn, true);
    // AddButtonListeners registers nothing on this button, so it is hidden again at each opening.
    ShowButton(m_Ctrl->AdNextBtn, false);
}

int SettlementPanel::RunScore(int baseScore, int carSkillType, float skillNum) {
    return ApplyBonus(baseScore, carSkillType, static_cast<int>(GlobalEnum::CarSkillType::ScoreBonus), skillNum);
}

// Notes are turned into gold before the bonus, so a coin skill raises both sources. With 10 gold
// and 5 notes the base is 10 + 3 * 5 = 25; a skillNum of 0.5 makes it 37.5, cut to 37. The sum and
// the product saturate instead of wrapping.
int SettlementPanel::RunGold(int goldProps, int stones, int carSkillType, float skillNum) {
    return ApplyBonus(Saturating::Add(goldProps, Saturating::Mul(kGoldPerStone, stones)), carSkillType,
                      static_cast<int>(GlobalEnum::CarSkillType::CoinBonus), skillNum);
}

// Each earned car moves both numbers up by one whole goal, so the count reads as one long
// distance. With a goal of G and two cars earned, a count of m is shown as m + 2G out of 3G; with
// none earned it is m out of G.
void SettlementPanel::MileageDisplay(int mileageNum, int earnedCars, int& shown, int& total) {
    constexpr int kGoal = GameConfig::MaxMileage;
    if (earnedCars <= 0) {
        total = kGoal;
        shown = mileageNum;
    } else {
        total = Saturating::Add(Saturating::Mul(kGoal, earnedCars), kGoal);
        shown = Saturating::Add(mileageNum, Saturating::Mul(kGoal, earnedCars));
    }
}

// Each call adds gold, one play and one step of mileage to the player's progress, so it must run
// once per run, and before Close resets the counters it reads.
void SettlementPanel::OnSetData() {
    GameDataMgr* level = GameDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();

    // The log entry, the sound, the slots and the stored record all use this clamped count: five
    // cups still make three stars, and a negative count makes none.
    const int stars = std::clamp(level->GameCupNum(), 0, kMaxStars);
    NetworkManager::OnLogEvent("Show_Settlement", {{"song_id", m_CurMuscId}, {"star", stars}});
    EffectsAudioMgr::Instance()->Play(stars >= kWinStars ? GlobalEnum::EffectAudioType::Win
                                                         : GlobalEnum::EffectAudioType::Lose);

    // Star slots, one after another, filled ones first.
    CancelCupTasks();
    m_CupStars = stars;
    const size_t slots = m_Ctrl != nullptr ? m_Ctrl->CupAnimList.size() : 0;
    // The vector gets its full size before the loop because each timer is given the address of its
    // element, and growing it later could move them. The old timers were withdrawn above, before
    // their elements are overwritten here.
    m_CupTasks.assign(slots, CupTask{});
    for (size_t i = 0; i < slots; ++i) {
        // The screen is reused: a slot filled by an earlier run starts empty again.
        if (engine::Animator* cup = m_Ctrl->CupAnimList[i])
            cup->CrossFade(SettlementPanelCtrl::kCupEmptyState, 0.0f);
        m_CupTasks[i] = CupTask{this, i};
        // Slot i waits i * 0.25 seconds, so three slots start at 0, 0.25 and 0.5 seconds.
        TimeMgr::Instance()->AddTask(static_cast<float>(i) * kCupInterval, false,
                                     Action<>::BindCallable(&m_CupTasks[i]), false);
    }

    const std::optional<MusicData>& song = level->CurPlayMusicData();
    // Without a known song the name is set to empty text, so that the one from an earlier run does
    // not stay on the screen.
    if (m_Ctrl != nullptr && m_Ctrl->MusicNameText != nullptr)
        m_Ctrl->MusicNameText->OnInit(song ? std::string_view(song->name) : std::string_view());

    const CarTable* car = CurrentCar();
    // A missing car leaves the figures unchanged whatever skill type zero stands for, because a
    // skillNum of zero adds nothing.
    const int skillType = car != nullptr ? car->skill_type : 0;
    const float skillNum = car != nullptr ? car->skill_num : 0.0f;

    const int score = RunScore(level->GameTotalScoreNum(), skillType, skillNum);
    if (m_Ctrl != nullptr && m_Ctrl->GameScoreText != nullptr) m_Ctrl->GameScoreText->text = std::to_string(score);
    const PlayerMusicData* record = player->GetMusicDataByID(m_CurMuscId);
    // A weaker replay must not lower the stored stars: with 3 on record and 1 earned now, 3 is
    // passed on. The score is handed over as earned, with no such comparison here.
    const int keptStars = std::max(record != nullptr ? record->musicStarNum : 0, stars);
    player->OnChangeMusicData(m_CurMuscId, keptStars, score);

    const int gold = RunGold(level->GoldNum(), level->StoneNum(), skillType, skillNum);
    if (m_Ctrl != nullptr && m_Ctrl->AddGoldNumText != nullptr) m_Ctrl->AddGoldNumText->text = std::to_string(gold);
    player->OnGoldChange(gold);
    m_RunFigures = RunFigures{stars, score, gold};

    // Both counters stay at the limit once they reach it, instead of wrapping to a negative
    // number.
    player->OnChangeTotalGameCounts(Saturating::Add(player->TotalGameCounts(), 1));
    player->OnChangeMileageNum(Saturating::Add(player->MileageNum(), 1));

    // Both figures are read back after the change above, so the bar shows where this run has
    // brought the player.
    MileageDisplay(player->MileageNum(), player->GetMileageNum(), m_MileageNum, m_TotalNum);
    if (m_Ctrl != nullptr) {
        if (m_Ctrl->MileageProgress != nullptr && m_Ctrl->MileageProgressBg != nullptr && m_TotalNum > 0) {
            // The division is done in float, since whole numbers would give zero until the goal is
            // reached. A count of 25 out of 100 on a background 400 wide gives a fill of 100.
            const float width = static_cast<float>(m_MileageNum) / static_cast<float>(m_TotalNum) *
                                m_Ctrl->MileageProgressBg->GetRect().width;
            m_Ctrl->MileageProgress->sizeDelta.x = width;
        }
        if (m_Ctrl->MileageText != nullptr)
            m_Ctrl->MileageText->text = std::to_string(m_MileageNum) + "/" + std::to_string(m_TotalNum);
    }

    // Everything above is the run's result: on disk before anything else can go wrong.
    GameRoot::SaveProgress();
    // Close sends the matching false, so each opening that gets this far has to end in Close for
    // the car view to be hidden again.
    EventManager::OnSettlementCarNotify.BroadCastEvent(true);
}

void SettlementPanel::CupTask::operator()() const {
    if (panel != nullptr) panel->PlayCup(index);
}

// Called when a slot's timer fires. Slots count from zero, so with two stars slots 0 and 1 fill
// and slot 2 plays its empty state. The star count is read from m_CupStars at that moment, not
// stored in the task.
void SettlementPanel::PlayCup(size_t index) {
    if (m_Ctrl == nullptr || index >= m_Ctrl->CupAnimList.size()) return;
    engine::Animator* animator = m_Ctrl->CupAnimList[index];
    if (animator == nullptr) return;
    const bool filled = static_cast<int>(index) < m_CupStars;
    animator->CrossFade(filled ? SettlementPanelCtrl::kCupFilledState : SettlementPanelCtrl::kCupEmptyState, 0.0f);
    if (filled) EffectsAudioMgr::Instance()->Play(GlobalEnum::EffectAudioType::Progress);
    // Slot 0 fills only when there is at least one star, so a run without stars gets no confetti,
    // and testing this one slot starts it once instead of once per star.
    if (filled && index == 0 && m_Confetti != nullptr) m_Confetti->Rain();
}

// A timer is identified by an Action built again from the same task address, so the elements must
// still be in place while this runs and the vector is cleared last.
void SettlementPanel::CancelCupTasks() {
    if (m_CupTasks.empty()) return;
    // Removal is repeated for each task until the timers report nothing more to remove, so none is
    // left pointing at a slot that is about to be cleared.
    if (TimeMgr* timers = TimeMgr::Instance())
        for (CupTask& task : m_CupTasks)
            while (timers->RemoveTask(Action<>::BindCallable(&task))) {
            }
    m_CupTasks.clear();
}

// Starts by removing, so that a second call leaves one listener per button and a click is not
// handled twice.
void SettlementPanel::AddButtonListeners() {
    RemoveButtonListeners();
    if (m_Ctrl == nullptr) return;
    if (m_Ctrl->LikeBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->LikeBtn->GetGameObject(), kClick, Click::Bind(this, &SettlementPanel::OnLikeBtn));
    if (m_Ctrl->BackHomeBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->BackHomeBtn->GetGameObject(), kClick,
                             Click::Bind(this, &SettlementPanel::OnBackHomeBtn));
    if (m_Ctrl->NextBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->NextBtn->GetGameObject(), kClick, Click::Bind(this, &SettlementPanel::OnNextBtn));
    if (m_Ctrl->ReplayBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->ReplayBtn->GetGameObject(), kClick,
                             Click::Bind(this, &SettlementPanel::OnReplayBtn));
    m_Listening = true;
}

// Each listener is named by the same object, event and method it was added with, so a button added
// to AddButtonListeners needs its counterpart here. The flag makes a second call do nothing, as
// when Close follows an earlier removal.
void SettlementPanel::RemoveButtonListeners() {
    if (!m_Listening || m_Ctrl == nullptr) return;
    m_Listening = false;
    if (m_Ctrl->LikeBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->LikeBtn->GetGameObject(), kClick,
                                Click::Bind(this, &SettlementPanel::OnLikeBtn));
    if (m_Ctrl->BackHomeBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->BackHomeBtn->GetGameObject(), kClick,
                                Click::Bind(this, &SettlementPanel::OnBackHomeBtn));
    if (m_Ctrl->NextBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->NextBtn->GetGameObject(), kClick,
                                Click::Bind(this, &SettlementPanel::OnNextBtn));
    if (m_Ctrl->ReplayBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->ReplayBtn->GetGameObject(), kClick,
                                Click::Bind(this, &SettlementPanel::OnReplayBtn));
}

// Asks for the clip first, so that a loop is stopped only for a song whose clip is held.
void SettlementPanel::StopLoopSong() const {
    const std::string name = SongClipName();
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    if (music != nullptr && music->GetAudioClip(name, true) != nullptr) music->StopLoopAudio(name);
}

void SettlementPanel::OnLikeBtn(engine::PointerEventData&) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangeCollectMusic(m_CurMuscId, false);
    // The look is read back from the player's data and not flipped here, so the button agrees with
    // what is stored after the change.
    if (m_Ctrl != nullptr && m_Ctrl->LikeBtn != nullptr) m_Ctrl->LikeBtn->OnSetBtnStyle(player->ContainsMusic(m_CurMuscId));
}

// Unlike the next and replay buttons, this one does not stop the song's loop itself before
// leaving.
void SettlementPanel::OnBackHomeBtn(engine::PointerEventData&) {
    NetworkManager::OnLogEvent("Click_home_page");
    Close([] { HomePanel::Open([] {}); });
}

void SettlementPanel::OnNextBtn(engine::PointerEventData&) {
    NetworkManager::OnLogEvent("Click_next_song", {{"type", 1}, {"song_id", m_NextId}});
    PlayerDataMgr::Instance()->OnFreePlayExperience(m_NextId);
    StopLoopSong();
    // The id is copied so that the callback carries the song chosen at the click and needs nothing
    // from the panel when it runs.
    const int next = m_NextId;
    Close([next] { EventManager::OnMusicItemPlayGame.BroadCastEvent(next); });
}

void SettlementPanel::OnReplayBtn(engine::PointerEventData&) {
    NetworkManager::OnLogEvent("Click_Replay", {{"song_id", m_CurMuscId}});
    StopLoopSong();
    const int current = m_CurMuscId;
    Close([current] { EventManager::OnMusicItemPlayGame.BroadCastEvent(current); });
}

// Closes without a callback, because broadcasting the song again from here would only call this
// method anew.
void SettlementPanel::OnMusicItemPlayGame(int) {
    Close(nullptr);
}

// The callback runs inside the base Close, ahead of ClearGameData, so whatever it calls directly
// still finds this run's counters. Withdrawing listeners and timers is harmless when repeated,
// since both helpers return at once when nothing is registered.
void SettlementPanel::Close(std::function<void()> callBack) {
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->HideBannerView();
    UIBasePanel::Close(std::move(callBack));
    RemoveButtonListeners();
    CancelCupTasks();
    ClearGameData();
    EventManager::OnSettlementCarNotify.BroadCastEvent(false);
}

void SettlementPanel::ClearGameData() {
    GameDataMgr* level = GameDataMgr::Instance();
    level->OnChangeGameCombeNum(0);
    level->OnChangeGameCupNum(0);
    level->OnChangeGameTotalScoreNum(0);
    level->OnChangeSpeedUpNum(0);
    level->OnAddStoneNum(0);
    level->OnAddGoldNum(0);
    // The heart count restarts at one, where the other counters are given zero.
    level->OnChangeHeartNum(1);
    level->OnRestartColorIndex();
}

// This must be the name the constructor hands to the base class, so that the panel is opened and
// known under the same one.
void RegisterSettlementPanels(UIManager& manager) {
    manager.RegisterPanelType<SettlementPanel>(std::string(UIConst::SettlementPanel));
}

// Each key is the component name a layout uses, and a reader already stored under it is replaced.
void AddSettlementLayoutReaders(engine::UiLayoutLoader::Options& options) {
    options.extraComponents["SettlementPanelCtrl"] = SettlementPanelCtrl::LayoutReader();
    options.extraComponents["SettlementSongScroller"] = SettlementSongScroller::LayoutReader();
}

}  // namespace CarGame
