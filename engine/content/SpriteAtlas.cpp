/*
 * Looks up sprite names in an atlas and hands each request for an atlas to the subscribers of one
 * event shared by the whole process.
 */
#include "engine/content/SpriteAtlas.h"

#include <algorithm>

namespace engine {

bool SpriteAtlas::Has(const std::string& sprite) const {
    return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

Event<std::string, SpriteAtlasManager::Callback>& SpriteAtlasManager::atlasRequested() {
    static Event<std::string, Callback> e;
    return e;
}

bool SpriteAtlasManager::RequestAtlas(const std::string& tag, Callback onLoaded) {
    if (atlasRequested().empty()) return false;
    atlasRequested().Raise(tag, std::move(onLoaded));
    return true;
}

}  // namespace engine
