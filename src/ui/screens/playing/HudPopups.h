// The HUD's answers to a run's events, drawn over the road: a small "+5" that rises and
// fades where a note was taken ("+50" for gold), the combo's big pop at its milestones,
// and the red flash at the screen's edges when an obstacle costs a heart. Every piece is
// in the layout before the run; a pop takes the oldest of its pool when all are in use,
// and its texts are constants or digits written into the text's own room, so the run
// touches no heap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class GameRoot;

class HudPopups : public PlayingSubPanel {
public:
    static constexpr const char* kNoteText = "+5";
    static constexpr const char* kGoldText = "+50";
    // A score pop: how long it lasts and how far it rises (canvas units).
    static constexpr float kScoreSeconds = 0.6f;
    static constexpr float kScoreRise = 150.0f;
    // The milestone pop scales in, holds, and fades.
    static constexpr float kMilestoneSeconds = 0.9f;
    // The edge flash: up to its peak quickly, then fading to nothing.
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kFlashRiseSeconds = 0.04f;
    static constexpr float kFlashPeak = 0.8f;

    // One pooled pop; age < 0 while it is not showing.
    struct Pop {
        engine::Text* text = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Vector2 from;
        float age = -1.0f;
        bool Live() const { return age >= 0.0f; }
    };

    engine::Image* m_EdgeFlash = nullptr;
    // The milestone's number, and the word under it (a child, so it scales along).
    engine::Text* m_ComboPop = nullptr;
    engine::Text* m_ComboLabel = nullptr;
    engine::Color m_NoteColor = engine::Color::White();
    engine::Color m_GoldColor = engine::Color::White();

    HudPopups();

    // A pop with that text rising from the screen place of a point of the road.
    void PopScore(const engine::Vector3& world, const char* text, engine::Color colour);
    void OnCommonNoteNotify(engine::Vector3 pos);
    void OnGoldNotify(engine::Vector3 pos);
    void OnComboMilestoneNotify(int combo);
    void OnHeartLostNotify(int heartsLeft);

    const std::vector<Pop>& ScorePops() const { return m_ScorePops; }
    bool IsComboPopShowing() const { return m_ComboAge >= 0.0f; }
    bool IsFlashing() const { return m_FlashAge >= 0.0f; }

    // Reads the pieces from a layout ("HudPopups"): "m_ScorePops" a list of text paths,
    // "m_EdgeFlash", "m_ComboPop" and "m_ComboLabel" paths, "m_NoteColor" and "m_GoldColor".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void RegisterEvents() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void Resolve();
    void HideAll();
    static void SetScale(engine::Component* c, float scale);

    std::vector<std::string> m_ScorePaths;
    std::vector<Pop> m_ScorePops;
    engine::RectTransform* m_Rect = nullptr;
    GameRoot* m_Root = nullptr;
    float m_ComboAge = -1.0f;
    float m_FlashAge = -1.0f;
};

}  // namespace CarGame
