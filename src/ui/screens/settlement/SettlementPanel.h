// The settlement screen: opens after a run, works out its stars, score and gold, writes
// them and the play counters to the player's progress (and saves at once, so a crash
// afterwards loses nothing), shows the mileage progress, loops the song, and leaves for
// the next song, the same song again, or the home screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanel.h"

namespace engine {
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class ConfettiRain;

class SettlementPanelCtrl;
class UIManager;

class SettlementPanel : public UIBasePanel {
public:
    // Each star slot starts this long after the one before.
    static constexpr float kCupInterval = 0.25f;
    // Stars from which the run counts as won (the Win sound instead of Lose).
    static constexpr int kWinStars = 2;
    // A run earns at most one star per star slot, however many cups its chart holds.
    static constexpr int kMaxStars = 3;
    // Gold per collected common note.
    static constexpr int kGoldPerStone = 3;

    SettlementPanelCtrl* m_Ctrl = nullptr;
    int m_CurMuscId = 0;
    int m_NextId = 0;
    int m_MileageNum = 0;
    int m_TotalNum = 0;

    // What the last data step worked out: the stars it awarded, the score it showed and
    // the gold it added (read by scripted runs that report a run's result).
    struct RunFigures {
        int stars = 0;
        int score = 0;
        int gold = 0;
    };
    const RunFigures& LastRunFigures() const { return m_RunFigures; }

    explicit SettlementPanel(std::shared_ptr<UIOpenParameterBase> param);
    ~SettlementPanel() override;

    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Hides, runs callBack, then clears the level's counters and hides the car view.
    void Close(std::function<void()> callBack = nullptr) override;

    // The opening steps, public so that each can be checked alone.
    void Playcurrentmusical();
    void OnSetNextBtn();
    void OnSetData();
    void ClearGameData();

    // The run's score and gold with the current car's bonus (a skill of that type adds
    // skill_num times the figure, truncated).
    static int RunScore(int baseScore, int carSkillType, float skillNum);
    static int RunGold(int goldProps, int stones, int carSkillType, float skillNum);
    // Mileage shown as numerator over goal, from the progress count and the mileage cars
    // already earned.
    static void MileageDisplay(int mileageNum, int earnedCars, int& shown, int& total);

    void OnLikeBtn(engine::PointerEventData& data);
    void OnBackHomeBtn(engine::PointerEventData& data);
    void OnNextBtn(engine::PointerEventData& data);
    void OnReplayBtn(engine::PointerEventData& data);
    // A song of the recommended list was started: the flow controller loads it.
    void OnMusicItemPlayGame(int id);

private:
    // One star slot's delayed animation, called by the timers through its address.
    struct CupTask {
        SettlementPanel* panel = nullptr;
        size_t index = 0;
        void operator()() const;
    };
    void PlayCup(size_t index);
    void CancelCupTasks();
    void AddButtonListeners();
    void RemoveButtonListeners();
    void StopLoopSong() const;
    std::string SongClipName() const { return std::to_string(m_CurMuscId); }

    std::vector<CupTask> m_CupTasks;
    int m_CupStars = 0;
    ConfettiRain* m_Confetti = nullptr;
    RunFigures m_RunFigures;
    bool m_Listening = false;
};

// Lets the playing screen open the settlement by its name.
void RegisterSettlementPanels(UIManager& manager);

// The layout reader of the settlement screen's Ctrl ("SettlementPanelCtrl").
void AddSettlementLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
