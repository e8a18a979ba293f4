// A smashable board on the ending road: it rides toward the car with the ending road,
// breaks when it reaches the car (animation, sound, OnBoomNotify) and goes back to its
// pool shortly after, or once far behind.
#pragma once

#include <string_view>

#include "game/flow/Entity.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace CarGame {

class BrokenEntity : public Entity {
public:
    // The board breaks this far ahead of the car...
    static constexpr float kBoomPosX = 1.5f;
    // ...and is put away this long after breaking.
    static constexpr float kPutAwayDelay = 0.6f;
    static constexpr std::string_view kEmptyAnim = "BrokenEmpty";
    static constexpr std::string_view kBoomAnim = "2010";

    // Not smashed; the still pose, with the animator switched off.
    void OnInit(const BaseTable* table) override;
    // Also forgets a pending put-away, so a reused board is not put away by an old timer.
    void DestroyObj() override;

    // Breaks the board, once.
    void Boom();
    void OnSetText(std::string_view txt);
    void PlayAnim(std::string_view name);

    // Past this x (behind the car) the board is put away.
    float EndPosX = -20.0f;
    // The multiplier mark on the board (world-space UI text), or null.
    engine::Text* m_Text = nullptr;
    engine::Animator* m_Animtor = nullptr;
    // Already smashed.
    bool m_IsBool = false;

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    void OnBoomEnd();
};

}  // namespace CarGame
