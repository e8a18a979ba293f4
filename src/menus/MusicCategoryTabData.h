// One tab of the home screen's category row.
#pragma once

#include "foundation/GlobalEnum.h"

namespace CarGame {

struct MusicCategoryTabData {
    GlobalEnum::MusicTitleType TitleType = GlobalEnum::MusicTitleType::All;
};

}  // namespace CarGame
