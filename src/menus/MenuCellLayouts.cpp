/*
 * Adds three layout readers to the loader's options, each keyed by the type name a cell layout
 * uses to place that component.
 */
#include "menus/MenuCellLayouts.h"

#include "menus/DailyMusicItem.h"
#include "menus/MusicItem.h"
#include "menus/TextAutoScrolling.h"

namespace CarGame {

void AddMenuCellLayoutReaders(engine::UiLayoutLoader::Options& options) {
    options.extraComponents["MusicItem"] = MusicItem::LayoutReader();
    options.extraComponents["DailyMusicItem"] = DailyMusicItem::LayoutReader();
    options.extraComponents["TextAutoScrolling"] = TextAutoScrolling::LayoutReader();
}

}  // namespace CarGame
