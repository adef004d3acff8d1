#pragma once
// Supplies sprite atlases to the engine on request, from the asset-loading system.
#include <string>

#include "engine/content/SpriteAtlas.h"

namespace zorv {

class AtlasLoader {
public:
    // Start-up hook, before the first scene loads.
    static void Init();
    static void OnSpriteAtlasRequested(const std::string& tag, engine::SpriteAtlasManager::Callback onAtlasLoaded);
    static void ResetStatics();
};

}  // namespace zorv
