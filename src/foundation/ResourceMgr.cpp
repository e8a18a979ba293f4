/*
 * Maps a LoadType to its loader singleton; a value outside the two enumerators falls past the
 * switch and yields none.
 */
#include "foundation/ResourceMgr.h"

#include "foundation/AssetBundleLoader.h"
#include "foundation/ResourcesLoader.h"

namespace CarGame {

IResourceMgr* ResourceMgr::GetManager(LoadType type) {
    switch (type) {
        case LoadType::Resource:
            return ResourcesLoader::Instance();
        case LoadType::AssetBundle:
            return AssetBundleLoader::Instance();
    }
    return nullptr;
}

}  // namespace CarGame
