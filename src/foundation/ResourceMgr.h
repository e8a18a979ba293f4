// Picks the asset loader of a kind; every caller in the game asks for Resource.
#pragma once

#include "foundation/IResourceMgr.h"
#include "foundation/LoadType.h"

namespace CarGame {

class ResourceMgr {
public:
    // Resource: the ResourcesLoader of the game scene; AssetBundle: the AssetBundleLoader.
    // None when there is no game scene or the loader's object has been destroyed.
    static IResourceMgr* GetManager(LoadType type);
};

}  // namespace CarGame
