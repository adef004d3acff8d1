#pragma once
// One pool of disposable lists per element type, set up like ListPool: a list given back is emptied.
#include <memory>
#include <vector>

#include "packages/core/DisposableList.h"
#include "packages/core/ObjectPool.h"

namespace zorv {

template <class T>
class DisposableListPool {
public:
    static DisposableList<T> Get() { return DisposableList<T>(s_ListPool().Get()); }

    // A handle holding nothing (disposed already, or moved from) is ignored.
    static void Release(DisposableList<T>& toRelease) {
        if (!toRelease.list_) return;
        s_ListPool().Release(std::move(toRelease.list_));
    }

    static int ActiveCount() { return s_ListPool().countActive(); }
    static int InactiveCount() { return s_ListPool().countInactive(); }
    static int Count() { return s_ListPool().countAll(); }
    static void Clear() { s_ListPool().Clear(); }

    // Never destroyed: a handle that ends during exit still finds its pool.
    static ObjectPool<std::vector<T>>& s_ListPool() {
        static auto* pool = new ObjectPool<std::vector<T>>({}, [](std::vector<T>& list) { list.clear(); });
        return *pool;
    }

    static void ResetStatics() { Clear(); }
};

}  // namespace zorv
