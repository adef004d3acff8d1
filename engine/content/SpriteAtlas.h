#pragma once
// Sprite atlases are supplied late: when a sprite needs its atlas, the manager asks whoever subscribed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/content/Resources.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    static constexpr const char* TypeName = "SpriteAtlas";
    std::string tag;
    std::vector<std::string> sprites;
    bool Has(const std::string& sprite) const;
    static void Describe(TypeTable<SpriteAtlas>& t) { t.Field("tag", &SpriteAtlas::tag).Field("sprites", &SpriteAtlas::sprites); }
};

class SpriteAtlasManager {
public:
    using Callback = std::function<void(SpriteAtlas*)>;
    // Raised when an atlas is needed: (tag, call this with the atlas).
    static Event<std::string, Callback>& atlasRequested();
    // Called when a sprite first needs a late-bound atlas: raises atlasRequested with the tag and the
    // callback; false when nobody listens (the sprite then stays without its atlas).
    static bool RequestAtlas(const std::string& tag, Callback onLoaded);
};

}  // namespace engine
