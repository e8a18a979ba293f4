// A song's chart as song loading reads it, and the level's questions about its rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/flow/GameDataMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CarGame::GameDataMgr* mgr = CarGame::GameDataMgr::Instance();
    mgr->OnGetCurMusicScore(std::string(reinterpret_cast<const char*>(data), size));
    (void)mgr->LastMusicScore();
    (void)mgr->LastChartId();
    (void)mgr->LatestRowTime();
    return 0;
}
