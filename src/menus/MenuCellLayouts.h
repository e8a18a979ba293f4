// The layout readers of the song entries and the text roller, so cell layout files can
// place them by type name: MusicItem, DailyMusicItem, TextAutoScrolling.
#pragma once

#include "engine/ui/UiLayoutLoader.h"

namespace CarGame {

void AddMenuCellLayoutReaders(engine::UiLayoutLoader::Options& options);

}  // namespace CarGame
