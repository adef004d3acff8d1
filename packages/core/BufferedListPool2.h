#pragma once
// A pool of buffered lists kept in ascending order of capacity, handing out the best fit for a length. A
// pooled list has every slot reset and Length equal to its capacity. Only the largest list is ever grown.
#include <memory>
#include <stdexcept>
#include <utility>

#include "packages/core/BufferedList.h"

namespace zorv {

template <class T>
class BufferedListPool2 {
public:
    using Pooled = std::unique_ptr<BufferedList<T>>;

    // The largest pooled list with Length 0, or a new list without a buffer.
    static Pooled Get() {
        auto& pool = Pool();
        if (pool.Length == 0) return std::make_unique<BufferedList<T>>();
        Pooled list = pool.Pop();
        list->Length = 0;
        return list;
    }

    // The smallest pooled list that fits, else the largest grown to fit; Length is minLength, its items
    // default values.
    static Pooled Get(int minLength) {
        if (minLength < 0) throw std::invalid_argument("minLength must not be negative.");
        auto& pool = Pool();
        Pooled list;
        if (pool.Length == 0) {
            list = std::make_unique<BufferedList<T>>();
            list->MakeLargerThan(minLength);
        } else if (pool[0]->Capacity() >= minLength) {
            list = Take(0);
        } else if (pool.Last()->Capacity() <= minLength) {
            list = Take(pool.Length - 1);
            list->MakeLargerThan(minLength);
        } else {
            for (int i = 0; i < pool.Length; ++i)
                if (pool[i]->Capacity() >= minLength) {
                    list = Take(i);
                    break;
                }
        }
        list->Length = minLength;
        return list;
    }

    // A missing list, or one without a buffer, is dropped. Otherwise it goes before the first pooled list
    // that is strictly larger, so lists of one capacity keep the order they came back in.
    static void Release(Pooled toRelease) {
        if (!toRelease || !toRelease->Buffer) return;
        toRelease->Clear();
        toRelease->Length = toRelease->Capacity();
        auto& pool = Pool();
        const int capacity = toRelease->Capacity();
        for (int i = 0; i < pool.Length; ++i)
            if (pool[i]->Capacity() > capacity) {
                pool.Insert(i, std::move(toRelease));
                return;
            }
        pool.Add(std::move(toRelease));
    }

    // The pooled lists, smallest first.
    static const BufferedList<Pooled>& s_BufferedListPool() { return Pool(); }

    static void ResetStatics() { Pool().Release(); }

private:
    static BufferedList<Pooled>& Pool() {
        static auto* pool = new BufferedList<Pooled>();
        return *pool;
    }
    static Pooled Take(int i) {
        auto& pool = Pool();
        Pooled list = std::move(pool[i]);
        pool.RemoveAt(i);
        return list;
    }
};

}  // namespace zorv
