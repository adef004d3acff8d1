#pragma once
// A weighted pick whose caller may reject candidates, for example a repeat of the previous pick. Each
// position's chance per draw is its weight over the sum of the positive weights.
#include <functional>
#include <span>
#include <vector>

namespace zorv {

class WeightRandom {
public:
    // Position i is entered as many times as its weight; weights of 0 or less add nothing.
    explicit WeightRandom(std::span<const int> weights);
    explicit WeightRandom(const std::vector<int>& weights);

    // Draws until `skip(candidate, last)` accepts. With one entry nothing is drawn or asked; with none it is
    // the index error. A skip that rejects every value is the argument error, found by asking it once per
    // value before any draw.
    int Next(const std::function<bool(int candidate, int last)>& skip);

private:
    std::vector<int> values;  // each position, as many times as its weight
    int index = 0;            // the entry picked last
    int last = -1;            // the value returned last
};

}  // namespace zorv
