#include "game/road/ending/EndRoadBoards.h"

#include "engine/core/GameObject.h"
#include "foundation/ObjectPoolMgr.h"

namespace CarGame {

void EndRoadBoards::OnInit(engine::GameObject& board) {
    (void)board;
}

void EndRoadBoards::OnSetText(engine::GameObject& board, std::string_view text) {
    (void)board;
    (void)text;
}

void EndRoadBoards::DestroyObj(engine::GameObject& board) {
    if (!board.ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&board);
}

}  // namespace CarGame
