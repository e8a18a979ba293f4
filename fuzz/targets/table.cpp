// One packaged table as start-up reads it; QUORRAND_FUZZ_TABLE picks which (each
// executable built from this file fuzzes one).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/StoreDataMgr.h"
#include "game/flow/GameDataMgr.h"

namespace {
// Names for the values QUORRAND_FUZZ_TABLE may take, which is fixed when the executable is built.
enum Table { kScene, kProp, kSceneRes, kCar, kCarColor };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace CarGame;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The switch is on a compile-time constant, so one executable always takes the same case. The
    // managers are not reset here between inputs, so a table is read into whatever state earlier
    // inputs left.
    switch (QUORRAND_FUZZ_TABLE) {
        case kScene:
            GameDataMgr::Instance()->OnInitSceneData(text);
            break;
        case kProp:
            GameDataMgr::Instance()->OnInitPropTableList(text);
            break;
        case kSceneRes:
            GameDataMgr::Instance()->OnInitSceneResData(text);
            break;
        case kCar:
            StoreDataMgr::Instance()->OnInitCarTableList(text);
            break;
        case kCarColor:
            StoreDataMgr::Instance()->OnInitColorTableList(text);
            break;
    }
    return 0;
}
