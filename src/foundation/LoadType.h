// Which loader the game asks for its assets: the working one, or the bundle stand-in.
#pragma once

namespace CarGame {

enum class LoadType { Resource = 0, AssetBundle = 1 };

}  // namespace CarGame
