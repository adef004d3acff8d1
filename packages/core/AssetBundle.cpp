/*
 * Takes ownership of assets in insertion order; a null one is not stored.
 */
#include "packages/core/AssetBundle.h"

namespace zorv {

engine::Object* AssetBundle::Add(std::unique_ptr<engine::Object> asset) {
    if (!asset) return nullptr;
    assets_.push_back(std::move(asset));
    return assets_.back().get();
}

}  // namespace zorv
