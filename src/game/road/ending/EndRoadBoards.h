// The smashable boards of the ending road (BrokenEntity, built with the props): the road
// takes them from their pool, sets each one up and labels it with its multiplier; the
// boards themselves ride along and break.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace CarGame {

class EndRoadBoards {
public:
    // A board taken for this level: not smashed, still, and without an old label.
    static void OnInit(engine::GameObject& board);
    // Its multiplier mark ("x2.0").
    static void OnSetText(engine::GameObject& board, std::string_view text);
    // Back into its pool (a pending put-away of a smashed board forgotten).
    static void DestroyObj(engine::GameObject& board);
};

}  // namespace CarGame
