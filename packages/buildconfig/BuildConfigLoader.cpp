/*
 * Loads the assets labelled "preload" once and lets callers share that one result. The first
 * caller creates a shared completion source and does the work; later callers wait on that source.
 * EditorInit drops the source, so the next call loads again.
 */
#include "packages/buildconfig/BuildConfigLoader.h"

#include <stdexcept>
#include <vector>

#include "engine/content/Resources.h"
#include "packages/assetloading/AssetLoadExtensions.h"
#include "packages/assetloading/IAsyncPreload.h"

namespace zorv {

std::unique_ptr<engine::TaskCompletionSource<void>>& BuildConfigLoader::initializeSource() {
    static std::unique_ptr<engine::TaskCompletionSource<void>> source;
    return source;
}

void BuildConfigLoader::EditorInit() { initializeSource().reset(); }

engine::Task<void> BuildConfigLoader::InitializeAsync() {
    auto& source = initializeSource();
    if (source) {
        co_await source->task();
        co_return;
    }
    source = std::make_unique<engine::TaskCompletionSource<void>>();
    // A copy that shares the same completion state. EditorInit may clear the static source while
    // this coroutine is suspended, and waiting callers must still be completed.
    engine::TaskCompletionSource<void> mine = *source;
    try {
        std::vector<engine::Ref<engine::Object>> loaded;
        engine::AssetHandle all =
            engine::AssetLoader::LoadAllWithLabel("preload", [&loaded](engine::Object* o) { loaded.push_back(o); });
        co_await AssetLoadExtensions::GetAwaiter(all);
        // A labelled asset that could not be loaded fails the whole set (and every caller waiting on it).
        if (all.Status() == engine::AsyncStatus::Failed)
            throw std::runtime_error("BuildConfigLoader: an asset labelled \"preload\" could not be loaded");
        // Two passes: OnLoadFinished runs only after every preloadable asset has had Preload, so
        // it may rely on the others.
        for (auto& r : loaded)
            if (auto* p = dynamic_cast<IAsyncPreload*>(r.get())) p->Preload(r.get());
        for (auto& r : loaded)
            if (auto* f = dynamic_cast<IAssetLoadFinished*>(r.get())) f->OnLoadFinished();
        mine.TrySetResult();
    } catch (...) {
        mine.TrySetException(std::current_exception());
        throw;
    }
}

}  // namespace zorv
