/*
 * Values before index are already used in this run; each draw picks from the rest and swaps the
 * pick into the used part.
 */
#include "packages/core/AntiRepeatRandom.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "packages/core/ArrayUtilityZorv.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

AntiRepeatRandom::AntiRepeatRandom(int seed, int offset) {
    if (seed < 0) throw std::overflow_error("Arithmetic operation resulted in an overflow.");
    values.reserve(static_cast<size_t>(seed));
    for (int i = 0; i < seed; ++i) values.push_back(detail::WrapAdd(offset, i));
}

int AntiRepeatRandom::Next() {
    const int count = static_cast<int>(values.size());
    const int j = engine::Random::Range(index, count);
    const int result = detail::At(values, j);
    // With 5, 6, 7 and index 0, j = 2 returns 7 and leaves 7, 6, 5.
    ArrayUtilityZorv::Swap(values, index, j);
    if (++index >= count) index = 0;
    return result;
}

}  // namespace zorv
