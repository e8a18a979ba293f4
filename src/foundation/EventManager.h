// The closed catalogue of the game's events: every notification one part of the game
// sends another is one of these, declared once with its argument types.
//
// Arguments are passed by value semantically: numbers, enumerations, booleans and
// vectors by value, strings as const std::string& (no copy per handler, so a broadcast
// never allocates; a handler that keeps the text copies it), game objects as pointers
// the handler uses but does not own. A handler registered on an event must take exactly
// its argument types.
//
// The events are constant-initialised, so they exist before any other static is built
// and live for the whole process; their handler lists start empty.
#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "foundation/FEvent.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class Transform;
}

namespace CarGame {

class RoadEntity;
class PropEntity;
class CarColorTable;

class EventManager {
public:
    EventManager() = delete;

    // Loading progress from 0 to 1: loaded items over expected items.
    static inline constinit FEvent<float> OnLoadProgressNotify{};
    // All expected items are loaded.
    static inline constinit FEvent<> OnLoadingFinishNotify{};
    // Never raised; kept for listeners that name it.
    static inline constinit FEvent<const std::string&> OnFramesNotify{};
    // Set the camera's follow target, or clear it with nullptr.
    static inline constinit FEvent<engine::Transform*> OnSetCameraFollow{};
    // This road segment lies behind the car: move it to the front.
    static inline constinit FEvent<RoadEntity*> OnResetRoadNotify{};
    // The player pressed start; the 3-second lead-in begins.
    static inline constinit FEvent<> OnReadyGame{};
    // The run starts: game clock and song start, the car drives.
    static inline constinit FEvent<> OnBeginGame{};
    // The song is completed; the game clock stops.
    static inline constinit FEvent<> OnEndGame{};
    // The run failed; clock and song stop.
    static inline constinit FEvent<> OnGameFail{};
    // The player revives after a fail.
    static inline constinit FEvent<> OnReviveNotify{};
    // Never raised; kept for listeners that name it.
    static inline constinit FEvent<> OnReviveEndNotify{};
    // Play resumes after pause or revive; the song resumes at the game clock.
    static inline constinit FEvent<> OnRegainGameNotify{};
    // Ask the car to test contact with this prop, within this reach, and judge it.
    static inline constinit FEvent<PropEntity*, float> OnPropCollisionNotify{};
    // The prop with this id was touched and reacts.
    static inline constinit FEvent<int> OnPropCollidedNotify{};
    // Put up a road light.
    static inline constinit FEvent<> OnCreateRoadLightNotify{};
    // The finale begins: the finishing stage is shown, the camera pulls back.
    static inline constinit FEvent<> OnCreateStageNotify{};
    // The scenery colour index moved on.
    static inline constinit FEvent<> OnChangeColorNotify{};
    // The ending run-out has been laid out.
    static inline constinit FEvent<> OnCreateEndingNotify{};
    // A flight begins; the camera moves to its wide view over these seconds.
    static inline constinit FEvent<float> OnCarSpeedUpNotify{};
    // A flight or boost ends; the camera returns over these seconds.
    static inline constinit FEvent<float> OnCarSpeedUpEndNotify{};
    // The boost earned from collected notes starts.
    static inline constinit FEvent<> OnCarUiSpeedUpNotify{};
    // Never raised; kept for listeners that name it.
    static inline constinit FEvent<> OnCarUiSpeedUpEndNotify{};
    // A note was collected.
    static inline constinit FEvent<> OnCommonNoteCollidedNotify{};
    // The heart count changed.
    static inline constinit FEvent<> OnChangeHeartNumNotify{};
    // Change the car body to this skin id.
    static inline constinit FEvent<int> OnChangeCarSkinNotify{};
    // Change the car colour to this colour id.
    static inline constinit FEvent<int> OnChangeCarColorNotify{};
    // A speed-raising door was passed.
    static inline constinit FEvent<> OnDoorChangeCarSpeedUpNotify{};
    // A speed-lowering door was passed.
    static inline constinit FEvent<> OnDoorChangeCarSpeedDownNotify{};
    // The car's speed counter changed.
    static inline constinit FEvent<> OnChangeCarSpeedNotify{};
    // A board on the ending road was smashed.
    static inline constinit FEvent<> OnBoomNotify{};
    // The boost counter changed.
    static inline constinit FEvent<> OnSpeedUpNumNotify{};
    // The player's gold changed.
    static inline constinit FEvent<> OnChangeGoldNotify{};
    // The player's star total changed.
    static inline constinit FEvent<> OnChangeTotalStarNumNotify{};
    // Play this song id: the level is loaded and opened.
    static inline constinit FEvent<int> OnMusicItemPlayGame{};
    // Time left until the next local midnight, as "HH:MM:SS".
    static inline constinit FEvent<const std::string&> OnCntTimeNotity{};
    // Never raised; kept for listeners that name it.
    static inline constinit FEvent<> OnMusicListPlaying{};
    // Pause the run.
    static inline constinit FEvent<> OnApplicationPauseNotify{};
    // The song category changed to this one.
    static inline constinit FEvent<GlobalEnum::MusicTitleType> OnClickHomeTitleNotify{};
    // The car or the colour in use changed.
    static inline constinit FEvent<> OnChangeTheCarUsedNotify{};
    // This car was added to the player's cars or its advert count changed.
    static inline constinit FEvent<int> OnCarAdNumNotify{};
    // Never raised; kept for listeners that name it (a colour id).
    static inline constinit FEvent<int> OnCarColorAdNumNotify{};
    // The previewed car (car id) or colour (colour id) changed.
    static inline constinit FEvent<int> OnPreviewCarNotify{};
    // Never raised; kept for listeners that name it (a colour id).
    static inline constinit FEvent<int> OnCarChangeUseColorIdNotify{};
    // Show this car id on the song-list page.
    static inline constinit FEvent<int> OnHomeCreateCarNotify{};
    // The song-list page was shown (true) or hidden.
    static inline constinit FEvent<bool> OnMusicListPanelIsOpen{};
    // The catalogue was replaced (songs of the player's library came or went): every
    // song record held by pointer must be looked up again.
    static inline constinit FEvent<> OnMusicListChangedNotify{};
    // The store page was shown (true) or hidden.
    static inline constinit FEvent<bool> OnStorePanelIsOpen{};
    // Build this car id as the store preview.
    static inline constinit FEvent<int> OnStoreCreateCarNotify{};
    // Paint the preview car in this colour.
    static inline constinit FEvent<CarColorTable*> OnStorePreviewCarColorNotify{};
    // Switch the settings page to this page index.
    static inline constinit FEvent<int> OnOpenSettingPanelSwitchNotify{};
    // The car picker of the ready screen closed.
    static inline constinit FEvent<> OnCloseReadyStoreNotify{};
    // The run's score changed.
    static inline constinit FEvent<> OnUpdateGameTotalScore{};
    // A common note worth these points was touched; the HUD hides its add-score text.
    static inline constinit FEvent<int> OnAddGameScoreNotify{};
    // Never raised and never heard.
    static inline constinit FEvent<> OnUpdateKeyNum{};
    // The run's cup count changed.
    static inline constinit FEvent<> OnUpdateCupNum{};
    // The game clock advanced.
    static inline constinit FEvent<> OnUpdateGameProgress{};
    // The combo count changed.
    static inline constinit FEvent<> OnUpdateGameCombeNum{};
    // The combo rose to one of its milestones (10, 25, 50, 100 and every 100 after):
    // the HUD's big pop, the road lights' pulse.
    static inline constinit FEvent<int> OnComboMilestoneNotify{};
    // The heart count fell to this many (an obstacle hit; 0: the fatal one).
    static inline constinit FEvent<int> OnHeartLostNotify{};
    // The current song changed.
    static inline constinit FEvent<> OnPlayMusicAudio{};
    // The resume countdown ended.
    static inline constinit FEvent<> OnGameCountdownFinished{};
    // Move the playing screen to this state.
    static inline constinit FEvent<GlobalEnum::PlayingPanelState> OnSwitchPlayingPanelState{};
    // The player's key count changed.
    static inline constinit FEvent<> OnCollectKeysNotify{};
    // Tear the level down.
    static inline constinit FEvent<> OnClearGameNotify{};
    // The settlement car view is shown (true) or hidden.
    static inline constinit FEvent<bool> OnSettlementCarNotify{};
    // Play the note effect at this position.
    static inline constinit FEvent<engine::Vector3> OnCommonNoteNotify{};
    // Play the gold effect at this position.
    static inline constinit FEvent<engine::Vector3> OnGoldNotify{};
    // Play the wreck effect at this position.
    static inline constinit FEvent<engine::Vector3> OnDieFxNotify{};
    // Play the smash effect at this position.
    static inline constinit FEvent<engine::Vector3> OnBoomFxNotify{};
    // Show (true) or hide the back-to-top button.
    static inline constinit FEvent<bool> OnShowBackTopNotify{};
    // Start (true) or stop the wheels turning.
    static inline constinit FEvent<bool> OnCarWheelsNotify{};
    // Hide the back button of the song loading screen.
    static inline constinit FEvent<> OnHideBackBtnNotify{};
};

}  // namespace CarGame
