/*
 * Keeps settings objects made in memory alive by giving them to a system of the current runtime;
 * callers only borrow the pointer.
 */
#include "packages/core/SettingsAssetHelper.h"

#include <vector>

#include "engine/loop/Runtime.h"

namespace zorv {
namespace {
class InMemoryAssets : public engine::RuntimeSystem {
public:
    // Growth of the vector moves the owning pointers, not the objects, so addresses returned
    // earlier stay valid.
    std::vector<std::unique_ptr<engine::Object>> owned;
};
}  // namespace

engine::Object* SettingsAssetHelper::KeepInMemory(std::unique_ptr<engine::Object> obj) {
    auto& store = engine::Runtime::current().system<InMemoryAssets>();
    store.owned.push_back(std::move(obj));
    return store.owned.back().get();
}

}  // namespace zorv
