/*
 * Answers the engine's atlas requests by loading the asset named after the tag, so "ui" loads
 * "ui.spriteatlas", and handing the result to the engine's callback.
 */
#include "packages/assetloading/AtlasLoader.h"

#include "engine/core/Log.h"

namespace zorv {
namespace {
engine::Event<std::string, engine::SpriteAtlasManager::Callback>::Token g_token = 0;
}

void AtlasLoader::Init() {
    auto& ev = engine::SpriteAtlasManager::atlasRequested();
    // Dropping the earlier subscription first keeps a repeated Init from answering each request
    // twice.
    if (g_token) ev.Remove(g_token);
    g_token = ev.Add(&AtlasLoader::OnSpriteAtlasRequested);
}

void AtlasLoader::OnSpriteAtlasRequested(const std::string& tag, engine::SpriteAtlasManager::Callback onAtlasLoaded) {
    engine::AssetHandle h = engine::AssetLoader::LoadAsync(tag + ".spriteatlas");
    h.OnCompleted([h, onAtlasLoaded](engine::AssetLoadOperation& op) {
        // A failed load is only logged; the engine's callback is then not called.
        if (!op.isValid) {
            engine::Log::Error(op.error.empty() ? "Sprite atlas load operation is no longer valid" : op.error);
            return;
        }
        if (onAtlasLoaded) onAtlasLoaded(h.ResultAs<engine::SpriteAtlas>());
    });
}

void AtlasLoader::ResetStatics() {
    if (g_token) engine::SpriteAtlasManager::atlasRequested().Remove(g_token);
    g_token = 0;
}

}  // namespace zorv
