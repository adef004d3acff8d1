#pragma once
// Preloads every settings asset labelled "preload". Nothing in the game calls InitializeAsync; the start-up
// only clears the loader's state.
#include <memory>

#include "engine/loop/Task.h"

namespace zorv {

class BuildConfigLoader {
public:
    // Start-up hook of the earliest phase: a later InitializeAsync starts afresh.
    static void EditorInit();
    // One load shared by all callers; completes when every labelled asset is loaded and preloaded.
    static engine::Task<void> InitializeAsync();

private:
    static std::unique_ptr<engine::TaskCompletionSource<void>>& initializeSource();
};

}  // namespace zorv
