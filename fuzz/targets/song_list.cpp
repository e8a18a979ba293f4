// The content service's song list as the catalogue reads it, and the draws made from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/MusicListDataMgr.h"
#include "foundation/Tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CarGame::Tools::SeedRandom(1);
    CarGame::MusicListDataMgr* mgr = CarGame::MusicListDataMgr::Instance();
    mgr->OnInit(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const CarGame::MusicData& song : mgr->AllMusicDatas()) {
        (void)mgr->GetMusicDataById(song.id);
        (void)mgr->GetMusicDataByLevel(song.level);
    }
    (void)mgr->GetMusicDataByUnlockType(1);
    (void)mgr->GetDeliveryRandomData();
    (void)mgr->GetRandomRecommendedMusicDatas(3);
    return 0;
}
