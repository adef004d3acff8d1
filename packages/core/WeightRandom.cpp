/*
 * Draws positions at random in proportion to their weights, redrawing while the caller's skip
 * rejects the candidate, and remembers the last result for the next call.
 */
#include "packages/core/WeightRandom.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

// Weights {2, 0, 3} store 0, 0, 2, 2, 2, so position 0 has two chances in five. Zero or negative
// weights add nothing.
WeightRandom::WeightRandom(std::span<const int> weights) {
    for (size_t i = 0; i < weights.size(); ++i)
        for (int w = 0; w < weights[i]; ++w) values.push_back(static_cast<int>(i));
}

WeightRandom::WeightRandom(const std::vector<int>& weights) : WeightRandom(std::span<const int>(weights)) {}

int WeightRandom::Next(const std::function<bool(int candidate, int last)>& skip) {
    const int count = static_cast<int>(values.size());
    if (count > 1) {
        // Entries of one position are side by side, so each value is asked once.
        bool anyAccepted = false;
        for (int i = 0; i < count && !anyAccepted; ++i)
            if (i == 0 || values[i] != values[i - 1]) anyAccepted = !detail::Invoke(skip, values[i], last);
        // Without this check the loop below would never end.
        if (!anyAccepted) throw std::invalid_argument("The skip rejects every value.");
        int candidate = 0;
        do {
            index = engine::Random::Range(0, count);
            candidate = detail::At(values, index);
        } while (detail::Invoke(skip, candidate, last));
    }
    last = detail::At(values, index);
    return last;
}

}  // namespace zorv
