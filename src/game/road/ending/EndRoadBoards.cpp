/*
 * Forwards each request to the board's BrokenEntity; setup and labelling skip a board that has
 * none.
 */
#include "game/road/ending/EndRoadBoards.h"

#include "engine/core/GameObject.h"
#include "foundation/ObjectPoolMgr.h"
#include "game/props/BrokenEntity.h"

namespace CarGame {

void EndRoadBoards::OnInit(engine::GameObject& board) {
    if (auto* entity = board.GetComponent<BrokenEntity>()) entity->OnInit(nullptr);
}

void EndRoadBoards::OnSetText(engine::GameObject& board, std::string_view text) {
    if (auto* entity = board.GetComponent<BrokenEntity>()) entity->OnSetText(text);
}

void EndRoadBoards::DestroyObj(engine::GameObject& board) {
    if (auto* entity = board.GetComponent<BrokenEntity>()) {
        entity->DestroyObj();
        return;
    }
    // Without a BrokenEntity the board goes to the pool directly; an inactive one counts as
    // already put away and is left alone.
    if (!board.ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&board);
}

}  // namespace CarGame
