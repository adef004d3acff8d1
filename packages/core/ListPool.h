#pragma once
// One pool of std::vector<T> per element type. A list given back is emptied and keeps its storage, so a
// reused list does not grow again from nothing.
#include <memory>
#include <vector>

#include "packages/core/ObjectPool.h"

namespace zorv {

template <class T>
class ListPool {
public:
    static std::unique_ptr<std::vector<T>> Get() { return s_ListPool().Get(); }

    // A missing list is ignored.
    static void Release(std::unique_ptr<std::vector<T>> toRelease) {
        if (!toRelease) return;
        s_ListPool().Release(std::move(toRelease));
    }

    // Made on first use and kept for the run (never destroyed, so nothing given back at exit finds it gone).
    static ObjectPool<std::vector<T>>& s_ListPool() {
        static auto* pool = new ObjectPool<std::vector<T>>({}, [](std::vector<T>& list) { list.clear(); });
        return *pool;
    }

    static void ResetStatics() { s_ListPool().Clear(); }
};

}  // namespace zorv
