/*
 * Turns a load handle's completion callback into an awaitable task; a handle without an operation,
 * or already done, gives a completed task.
 */
#include "packages/assetloading/AssetLoadExtensions.h"

namespace zorv {

engine::Task<bool> AssetLoadExtensions::GetAwaiter(const engine::AssetHandle& handle) {
    engine::TaskCompletionSource<bool> tcs;
    if (!handle.operation() || handle.IsDone()) {
        tcs.TrySetResult(true);
        return tcs.task();
    }
    engine::AssetHandle h = handle;
    h.OnCompleted([tcs](engine::AssetLoadOperation&) mutable { tcs.TrySetResult(true); });
    return tcs.task();
}

}  // namespace zorv
