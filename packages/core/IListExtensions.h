#pragma once
// Search of any indexable list from a start position.
#include <functional>
#include <type_traits>

#include "packages/core/LibrarySupport.h"

namespace zorv {

class IListExtensions {
public:
    // The count is read once: elements added during the search are not visited, and a list that shrinks
    // below the position being read is the index error, as is a negative start.
    template <class L>
    static typename L::value_type Find(const L& list,
                                       std::type_identity_t<std::function<bool(const typename L::value_type&)>> match,
                                       int index = 0) {
        using T = typename L::value_type;
        const long long count = static_cast<long long>(list.size());
        if (index < 0) detail::ThrowIndex(index, count);
        for (long long i = index; i < count; ++i) {
            const T e = detail::At(list, i);
            if (detail::Invoke(match, e)) return detail::At(list, i);
        }
        return detail::DefaultValue<T>();
    }
};

}  // namespace zorv
