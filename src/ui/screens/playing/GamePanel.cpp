/*
 * Draws the state of a running song: score, hearts, keys, stars, progress, combo and the speed-up
 * meter. The counts live in GameDataMgr and PlayerDataMgr; events call handlers that read the
 * current value again, and OnShow calls several of the same handlers to redraw the HUD. A new star
 * or key first flies from the car to its slot, and the slots take the count on arrival. A full
 * meter starts a timed speed-up whose end returns as an event, so an end timed here and one raised
 * elsewhere reset the meter in the same handler.
 */
#include "ui/screens/playing/GamePanel.h"

#include <algorithm>

#include "audio_fx/EffectsMgr.h"
#include "content/MusicScore.h"
#include "content/StoreDataMgr.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/TimeMgr.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "progress/PlayerDataMgr.h"
#include "ui/screens/playing/ScreenPlace.h"
#include "ui/widgets/CombeNum.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

GamePanel::GamePanel() {
    Ref("m_PauseBtn", &m_PauseBtn);
    Ref("m_HeartNumText", &m_HeartNumText);
    Ref("m_TotleScoreNumText", &m_TotleScoreNumText);
    Ref("m_AddScoreText", &m_AddScoreText);
    Ref("m_SpeedUpImage", &m_SpeedUpImage);
    Ref("m_AcceleratingImage", &m_AcceleratingImage);
    Ref("m_KeysParent", &m_KeysParent);
    Ref("m_ProgressBgRect", &m_ProgressBgRect);
    Ref("m_ProgressRect", &m_ProgressRect);
    Ref("m_CombeNum", &m_CombeNum);
    Ref("m_CombeAnim", &m_CombeAnim);
    Ref("m_GetTrophyImage", &m_GetTrophyImage);
    Ref("m_GetKeyImage", &m_GetKeyImage);
    OnClick(&m_PauseBtn, [this] { OnPauseGame(); });
}

// The cup event goes to OnGetCupAnim and not to OnUpdateCupNum, so that a slot lights when its
// star lands. A pause and a failure share OnRunHeld, since both must hold the speed-up timer.
void GamePanel::RegisterEvents() {
    using EM = EventManager;
    Keep(EM::OnUpdateGameTotalScore.Subscribe(Action<>::Bind(this, &GamePanel::OnUpdateGameTotalScore)));
    Keep(EM::OnAddGameScoreNotify.Subscribe(Action<int>::Bind(this, &GamePanel::OnAddGameScoreNotify)));
    Keep(EM::OnChangeHeartNumNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnChangeHeartNumNotify)));
    Keep(EM::OnUpdateCupNum.Subscribe(Action<>::Bind(this, &GamePanel::OnGetCupAnim)));
    Keep(EM::OnUpdateGameProgress.Subscribe(Action<>::Bind(this, &GamePanel::OnUpdateGameProgress)));
    Keep(EM::OnUpdateGameCombeNum.Subscribe(Action<>::Bind(this, &GamePanel::OnUpdateGameCombeNum)));
    Keep(EM::OnSpeedUpNumNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnSpeedUpNumNotify)));
    Keep(EM::OnCarSpeedUpEndNotify.Subscribe(Action<float>::Bind(this, &GamePanel::OnCarSpeedUpEndNotify)));
    Keep(EM::OnCollectKeysNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnCollectKeysNotify)));
    Keep(EM::OnCreateStageNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnCreateStageNotify)));
    Keep(EM::OnReviveNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnReviveNotify)));
    Keep(EM::OnApplicationPauseNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnRunHeld)));
    Keep(EM::OnGameFail.Subscribe(Action<>::Bind(this, &GamePanel::OnRunHeld)));
    Keep(EM::OnRegainGameNotify.Subscribe(Action<>::Bind(this, &GamePanel::OnRegainGameNotify)));
}

void GamePanel::Start() {
    PlayingSubPanel::Start();
    // The lists come first: MeasureLayout sizes each flyer's slot places from them.
    ResolveLists();
    MeasureLayout();
}

// Each path list is used once and cleared, so calling this on each showing costs no second search.
void GamePanel::ResolveLists() {
    if (!m_KeyPaths.empty()) {
        m_HaveKeyList = FindAll<engine::Image>(m_KeyPaths);
        m_KeyPaths.clear();
    }
    if (!m_StarPaths.empty()) {
        m_ProgressImageList = FindAll<engine::Image>(m_StarPaths);
        m_StarPaths.clear();
    }
    if (m_CombeNum != nullptr) m_CombeNum->Resolve();
}

// Stores the bar's width and the flight positions, so that progress updates and flights read ready
// values instead of measuring the layout themselves.
void GamePanel::MeasureLayout() {
    if (m_ProgressBgRect != nullptr) m_ProgressBgWidth = m_ProgressBgRect->GetRect().width;
    MeasureFlyer(m_TrophyFlyer, m_GetTrophyImage, m_ProgressImageList);
    MeasureFlyer(m_KeyFlyer, m_GetKeyImage, m_HaveKeyList);
}

void GamePanel::OnShow() {
    ResolveLists();
    m_Root = ScreenPlace::FindRoot();
    MeasureLayout();
    GameDataMgr* data = GameDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The digits stay through a miss within a run, but not into the next level.
    if (m_NewLevel) {
        // OnEnable sets this flag; clearing it here lets a return from a pause keep the combo
        // digits.
        m_NewLevel = false;
        if (m_CombeNum != nullptr) m_CombeNum->Clear();
    }
    if (m_CarHeartDue) {
        // The flag is raised by OnEnable and by a revive, and used up here, so resuming after a
        // pause gives no further heart. A heart car revived with 0 hearts continues with 1. It
        // runs before OnChangeHeartNumNotify below, so the text shows the added heart.
        m_CarHeartDue = false;
        if (StoreDataMgr::Instance()->IsAddHeartCarById(player->CurCarId()))
            data->OnChangeHeartNum(data->HeartNum() + 1);
    }
    // One above the HUD's canvas, so the energy effect is sorted in front of it.
    if (const engine::Canvas* canvas = engine::Canvas::FindCanvasOf(GetGameObject()))
        m_OrderLayer = canvas->sortingOrder + 1;

    OnUpdateGameTotalScore();
    SetShown(m_AddScoreText, false);
    OnChangeHeartNumNotify();
    OnSetKeyState(player->HasKeysNum());
    // Lights the slots directly; OnGetCupAnim would replay the last star's flight on each showing.
    OnUpdateCupNum();
    // Asking for the root would create it (and start the game) where there is none.
    if (engine::Scene* scene = GameScene::Get(); scene != nullptr && scene->FindObjectOfType<GameRoot>() != nullptr)
        OnUpdateGameProgress();
    OnSpeedUpNumNotify();
    OnSetPauseBtn(true);
}

// Only announces the pause; this panel hears its own event in OnRunHeld.
void GamePanel::OnPauseGame() {
    EventManager::OnApplicationPauseNotify.BroadCastEvent();
}

void GamePanel::OnUpdateGameTotalScore() {
    WriteNumber(m_TotleScoreNumText, GameDataMgr::Instance()->GameTotalScoreNum());
}

void GamePanel::OnAddGameScoreNotify(int) {
    SetShown(m_AddScoreText, false);
}

void GamePanel::OnChangeHeartNumNotify() {
    WriteNumber(m_HeartNumText, GameDataMgr::Instance()->HeartNum());
}

engine::TweenManager* GamePanel::Tweens() const {
    return GetScene().GetService<engine::TweenManager>();
}

// Converts between HUD positions and the flyer's anchored positions. The origin is the anchored
// position that puts the flyer at the HUD's centre: anchored at (10, 20) while standing at (110,
// -80) in the HUD, it gets the origin (-100, 100). A slot at (200, 300) is then reached at (100,
// 400). Because the flyer's present place is subtracted, measuring after a flight has moved it
// gives the same origin.
void GamePanel::MeasureFlyer(Flyer& flyer, engine::Image* image, const std::vector<engine::Image*>& slots) {
    flyer.image = image;
    flyer.rect = image != nullptr ? image->GetRectTransform() : nullptr;
    // One entry for each slot, so indices match the list; a missing slot keeps the centre.
    flyer.slotPlaces.assign(slots.size(), engine::Vector2{});
    engine::RectTransform::Space space;
    if (flyer.rect != nullptr &&
        engine::RectTransform::ResolveSpaceUnder(image->GetGameObject(), GetGameObject(), space))
        flyer.origin = flyer.rect->anchoredPosition - space.offset;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] != nullptr &&
            engine::RectTransform::ResolveSpaceUnder(slots[i]->GetGameObject(), GetGameObject(), space))
            flyer.slotPlaces[i] = space.offset;
}

// Returns false when no flight can start. The arrival callback then does not run, so the caller
// has to update the slots itself.
bool GamePanel::Fly(Flyer& flyer, int slot, float landScale, std::function<void()> arrived) {
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr || flyer.rect == nullptr || flyer.slotPlaces.empty()) return false;
    engine::Transform& t = flyer.image->GetTransform();
    // Every tween of a flight targets the flyer's transform, so one kill stops them all.
    tweens->Kill(&t);
    SetShown(flyer.image, true);
    engine::RectTransform* rect = flyer.rect;
    // From the car's place on the screen when there is a car to see, else the centre.
    engine::Vector2 car;
    const engine::RectTransform* hud = GetGameObject().GetComponent<engine::RectTransform>();
    // Adding the origin turns a HUD position into the flyer's anchored position; the target below
    // is built in the same way.
    rect->anchoredPosition =
        hud != nullptr && ScreenPlace::OfCar(m_Root, *hud, car) ? flyer.origin + car : flyer.origin;
    // Holds the slot inside the list: with three slots, 5 becomes 2 and -1 becomes 0. The list is
    // known not to be empty here, so size() - 1 cannot wrap.
    const size_t index = std::min(static_cast<size_t>(std::max(slot, 0)), flyer.slotPlaces.size() - 1);
    const engine::Vector2 to = flyer.origin + flyer.slotPlaces[index];
    // The tweens capture plain pointers to the image and its rectangle, which must stay alive
    // during the flight; OnDisable stops both flights.
    engine::Image* image = flyer.image;
    tweens
        ->To<float>(
            &t, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, kFlyAlpha,
            kFlySeconds)
        .SetEase(engine::Ease::Linear);
    tweens->Scale(t, landScale, kFlySeconds).SetEase(engine::Ease::Linear);
    // Made last, so the fade and the shrink have finished when it completes.
    tweens
        ->To<engine::Vector2>(
            &t, [rect] { return rect->anchoredPosition; },
            [rect](engine::Vector2 p) { rect->anchoredPosition = p; }, to, kFlySeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete(std::move(arrived));
    return true;
}

// Stops and hides the flyer without touching the slots; whoever needs the count shown has to
// redraw them.
void GamePanel::StopFlight(const Flyer& flyer) {
    if (flyer.image == nullptr) return;
    if (engine::TweenManager* tweens = Tweens()) tweens->Kill(&flyer.image->GetTransform());
    SetShown(flyer.image, false);
}

void GamePanel::OnGetCupAnim() {
    const int c = GameDataMgr::Instance()->GameCupNum();
    if (c <= 0) {
        // A flight still under way would bring the star back into view.
        StopFlight(m_TrophyFlyer);
        return;
    }
    // Without a flying star the slots take the count at once.
    if (!Fly(m_TrophyFlyer, c - 1, kStarLandScale, [this] { OnTrophyArrived(); })) OnUpdateCupNum();
}

// Reads the count again instead of using the one the flight began with. If a second cup restarts
// the star before it lands, this one arrival lights both slots.
void GamePanel::OnTrophyArrived() {
    OnUpdateCupNum();
    SetShown(m_TrophyFlyer.image, false);
}

void GamePanel::OnUpdateCupNum() {
    LightSlots(m_ProgressImageList, GameDataMgr::Instance()->GameCupNum());
}

// The fraction starts at 0, and the clamp keeps the bar inside its background: 1.02 draws the full
// width.
void GamePanel::OnUpdateGameProgress() {
    if (m_ProgressRect == nullptr) return;
    float fraction = 0.0f;
    SongFraction(fraction);
    m_ProgressRect->sizeDelta.x = std::clamp(fraction, 0.0f, 1.0f) * m_ProgressBgWidth;
}

// Zero counts as a miss. The blend time of 0 switches the animation without a transition.
void GamePanel::OnUpdateGameCombeNum() {
    const int combo = GameDataMgr::Instance()->GameCombeNum();
    if (m_CombeAnim != nullptr) m_CombeAnim->CrossFade(combo > 0 ? "Perfect" : "Miss", 0.0f);
    if (m_CombeNum != nullptr) m_CombeNum->OnShowNum(combo);
}

// The car keeps moving while the HUD stands still, so the combo's place is worked out again on
// each call.
void GamePanel::LateUpdate() {
    PlaceCombo();
}

// Keeps the combo just below the car's rear on the screen, inside the HUD and above the speed-up
// meter. Without a car, a combo or a HUD rectangle it stays where it was.
void GamePanel::PlaceCombo() {
    if (m_CombeNum == nullptr || m_Root == nullptr || m_Root->m_CarCtrl == nullptr) return;
    const CarEntity* car = m_Root->m_CarCtrl->m_CurCarEntify;
    engine::RectTransform* combo = m_CombeNum->GetGameObject().GetComponent<engine::RectTransform>();
    const engine::RectTransform* hud = GetGameObject().GetComponent<engine::RectTransform>();
    if (car == nullptr || combo == nullptr || hud == nullptr) return;
    engine::Vector3 rear = car->GetTransform().GetPosition();
    // The rear lies towards smaller x, so the offset is subtracted.
    rear.x -= kCarRearBehind;
    // On the road: a flight lifts the car, not the combo.
    rear.y = 0.0f;
    engine::Vector2 at;
    // When the point has no place on the screen, the combo keeps its last position.
    if (!ScreenPlace::OfWorld(m_Root, rear, *hud, at)) return;
    // The combo's rectangle is anchored at the HUD's centre, like the point.
    const engine::Rect area = hud->GetRect();
    const engine::Vector2 half = combo->sizeDelta * 0.5f;
    // The lowest centre that keeps the whole combo visible. With a HUD bottom of -960 and a half
    // height of 50 it is -910. A meter at -800 whose top edge is 40 higher raises it to -800 + 40
    // + 50 = -710.
    float floor = area.y + half.y;
    if (m_SpeedUpImage != nullptr)
        if (const auto* meter = m_SpeedUpImage->GetGameObject().GetComponent<engine::RectTransform>()) {
            engine::RectTransform::Space space;
            if (engine::RectTransform::ResolveSpaceUnder(meter->GetGameObject(), GetGameObject(), space))
                floor = std::max(floor, space.offset.y + space.scale.y * space.localRect.YMax() + half.y);
        }
    // Clamps the centre by half the combo's width on each side: in a HUD from -540 to 540, a 200
    // wide combo wanted at 500 stops at 440. Vertically only the floor limits it.
    combo->anchoredPosition = {std::clamp(at.x, area.x + half.x, area.XMax() - half.x),
                               std::max(at.y - kComboGap - half.y, floor)};
}

// Redraws the meter and, on reaching full, starts the speed-up. The casts come before the
// division, as whole numbers would give 0 until the meter is full; 4 notes of 10 would fill 0.4.
void GamePanel::OnSpeedUpNumNotify() {
    const float x = static_cast<float>(GameDataMgr::Instance()->SpeedUpNum()) /
                    static_cast<float>(GameDataMgr::SpeedUpNeedNoteNum);
    if (m_SpeedUpImage != nullptr) {
        m_SpeedUpImage->fillAmount = x;
        m_SpeedUpImage->color = m_NormalColor;
    }
    SetShown(m_AcceleratingImage, x >= 1.0f);
    if (x < 1.0f) return;
    if (m_SpeedUpImage != nullptr) m_SpeedUpImage->color = m_SpeedUpColor;
    // A re-showing with the meter still full only redraws it.
    if (m_SpeedUpRunning) return;
    // Set before the broadcast, so that a listener leading back into this method cannot start a
    // second speed-up and timer.
    m_SpeedUpRunning = true;
    EventManager::OnCarUiSpeedUpNotify.BroadCastEvent();
    if (EffectsMgr* fx = EffectsMgr::Instance()) {
        // Half a unit below the accelerating image, or below the world origin when there is no
        // image.
        engine::Vector3 at = m_AcceleratingImage != nullptr ? m_AcceleratingImage->GetTransform().GetPosition()
                                                            : engine::Vector3::Zero();
        at.y -= 0.5f;
        fx->PlayEffects(GlobalEnum::EffectsType::Energy, m_OrderLayer, at, false);
    }
    if (TimeMgr* time = TimeMgr::Instance())
        time->AddTask(kSpeedUpSeconds, false, Action<>::Bind(this, &GamePanel::OnSpeedUpTimeOut), false);
}

// Clears the flag before broadcasting. This panel also hears the event, and with the flag down
// OnCarSpeedUpEndNotify skips its early-end cleanup and only resets the count.
void GamePanel::OnSpeedUpTimeOut() {
    m_SpeedUpRunning = false;
    if (EffectsMgr* fx = EffectsMgr::Instance()) fx->StopEffects(GlobalEnum::EffectsType::Energy);
    EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(1.0f);
}

// Pauses the pending end so that the speed-up does not run out while the run stands still; without
// a speed-up there is no task to pause.
void GamePanel::OnRunHeld() {
    TimeMgr* time = TimeMgr::Instance();
    const Action<> timeOut = Action<>::Bind(this, &GamePanel::OnSpeedUpTimeOut);
    if (time != nullptr && time->ContainsTask(timeOut)) time->PauseTask(timeOut);
}

// Counterpart of OnRunHeld: the held timer goes on instead of starting over.
void GamePanel::OnRegainGameNotify() {
    TimeMgr* time = TimeMgr::Instance();
    const Action<> timeOut = Action<>::Bind(this, &GamePanel::OnSpeedUpTimeOut);
    if (time != nullptr && time->ContainsTask(timeOut)) time->ResumeTask(timeOut);
}

void GamePanel::OnCarSpeedUpEndNotify(float) {
    // Ended otherwise (the car landed from a jump): the pending end belongs to this
    // speed-up and must not end the next one.
    if (m_SpeedUpRunning) {
        m_SpeedUpRunning = false;
        if (TimeMgr* time = TimeMgr::Instance()) time->RemoveTask(Action<>::Bind(this, &GamePanel::OnSpeedUpTimeOut));
        if (EffectsMgr* fx = EffectsMgr::Instance()) fx->StopEffects(GlobalEnum::EffectsType::Energy);
    }
    // Both kinds of end come here. With the running flag down, a count left at full would start
    // another speed-up at the next showing.
    GameDataMgr::Instance()->OnChangeSpeedUpNum(0);
}

// Only marks the heart as due; OnShow grants it, which completes the count GameFailPanel::Revive
// set to 0 for a heart car.
void GamePanel::OnReviveNotify() {
    m_CarHeartDue = true;
}

// Works like the cup flight: the key slots change on arrival, or at once when no flight can start.
void GamePanel::OnCollectKeysNotify() {
    const int k = PlayerDataMgr::Instance()->HasKeysNum();
    if (k <= 0) return;
    if (!Fly(m_KeyFlyer, k - 1, kKeyLandScale, [this] { OnKeyArrived(); })) OnSetKeyState(k);
}

void GamePanel::OnKeyArrived() {
    OnSetKeyState(PlayerDataMgr::Instance()->HasKeysNum());
    SetShown(m_KeyFlyer.image, false);
}

// Uses entries 1 to 3 of the list and leaves entry 0 alone. With two keys, entries 1 and 2 become
// opaque and 3 transparent. Changing the alpha keeps the slot objects active.
void GamePanel::OnSetKeyState(int num) {
    for (size_t i = 1; i <= 3 && i < m_HaveKeyList.size(); ++i)
        if (engine::Image* slot = m_HaveKeyList[i]) slot->color.a = num >= static_cast<int>(i) ? 1.0f : 0.0f;
}

// The pause button stays hidden from here until OnShow brings it back.
void GamePanel::OnCreateStageNotify() {
    OnSetPauseBtn(false);
}

void GamePanel::OnSetPauseBtn(bool isShow) {
    SetShown(m_PauseBtn, isShow);
}

// Both flags are raised before the base call, so anything that call sets off already finds them
// set.
void GamePanel::OnEnable() {
    // Active while the playing screen is open: each opening is a new level.
    m_CarHeartDue = true;
    m_NewLevel = true;
    PlayingSubPanel::OnEnable();
}

// The timer is bound to this object and must not fire after it. Clearing the flag lets the next
// opening start a speed-up of its own; no end event is broadcast here.
void GamePanel::OnDisable() {
    m_SpeedUpRunning = false;
    if (TimeMgr* time = TimeMgr::Instance()) time->RemoveTask(Action<>::Bind(this, &GamePanel::OnSpeedUpTimeOut));
    // The playing screen closed mid-flight: the next showing refreshes the slots.
    StopFlight(m_TrophyFlyer);
    StopFlight(m_KeyFlyer);
    PlayingSubPanel::OnDisable();
}

// Each WithPathList wraps the reader before it, so one reader handles the references, the colours
// and both lists. The paths are only stored here; ResolveLists turns them into images later.
engine::UiLayoutLoader::ComponentReader GamePanel::LayoutReader() {
    UIWidgetLayout<GamePanel> layout = PathLayout<GamePanel>(
        {"m_PauseBtn", "m_HeartNumText", "m_TotleScoreNumText", "m_AddScoreText", "m_SpeedUpImage",
         "m_AcceleratingImage", "m_KeysParent", "m_ProgressBgRect", "m_ProgressRect", "m_CombeNum",
         "m_CombeAnim", "m_GetTrophyImage", "m_GetKeyImage"});
    layout.Colour("m_NormalColor", [](GamePanel& p, engine::Color c) { p.m_NormalColor = c; });
    layout.Colour("m_SpeedUpColor", [](GamePanel& p, engine::Color c) { p.m_SpeedUpColor = c; });
    auto withKeys = WithPathList<GamePanel>(layout.Reader(), "m_HaveKeyList",
                                            [](GamePanel& p, std::vector<std::string> v) { p.m_KeyPaths = std::move(v); });
    return WithPathList<GamePanel>(std::move(withKeys), "m_ProgressImageList",
                                   [](GamePanel& p, std::vector<std::string> v) { p.m_StarPaths = std::move(v); });
}

}  // namespace CarGame
