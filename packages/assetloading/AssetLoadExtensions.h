#pragma once
#include "engine/content/Resources.h"
#include "engine/loop/Task.h"

namespace zorv {

class AssetLoadExtensions {
public:
    // A task that completes (with true) when the load reports completion, successful or not.
    static engine::Task<bool> GetAwaiter(const engine::AssetHandle& handle);
};

}  // namespace zorv
