#pragma once
// One pool of buffered lists per element type. A list given back is cleared (every slot reset, Length 0)
// and keeps its buffer.
#include <memory>

#include "packages/core/BufferedList.h"
#include "packages/core/ObjectPool.h"

namespace zorv {

template <class T>
class BufferedListPool {
public:
    static std::unique_ptr<BufferedList<T>> Get() { return s_BufferedListPool().Get(); }

    // Room for at least `minLength` items; Length stays 0.
    static std::unique_ptr<BufferedList<T>> Get(int minLength) {
        auto list = s_BufferedListPool().Get();
        list->MakeLargerThan(minLength);
        return list;
    }

    // A missing list is ignored.
    static void Release(std::unique_ptr<BufferedList<T>> toRelease) {
        if (!toRelease) return;
        s_BufferedListPool().Release(std::move(toRelease));
    }

    static ObjectPool<BufferedList<T>>& s_BufferedListPool() {
        static auto* pool = new ObjectPool<BufferedList<T>>({}, [](BufferedList<T>& list) { list.Clear(); });
        return *pool;
    }

    static void ResetStatics() { s_BufferedListPool().Clear(); }
};

}  // namespace zorv
