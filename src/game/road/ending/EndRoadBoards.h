// Seam to the smashable boards of the ending road (BrokenEntity, built with the props):
// the road lays them, the boards themselves react. Wired to BrokenEntity when it lands.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace CarGame {

class EndRoadBoards {
public:
    // BrokenEntity::OnInit(none); for now nothing.
    static void OnInit(engine::GameObject& board);
    // BrokenEntity::OnSetText(text); for now nothing.
    static void OnSetText(engine::GameObject& board, std::string_view text);
    // BrokenEntity::DestroyObj(): back into its pool.
    static void DestroyObj(engine::GameObject& board);
};

}  // namespace CarGame
