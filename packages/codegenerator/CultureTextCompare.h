#pragma once
// The one culture-aware text order of the code-generator tooling: 16-bit code units compared without case
// (invariant lower case), and only when those tie, ordinally. A total order, so std::stable_sort under it keeps
// equal keys in their given order and a generated file comes out the same on every run.
#include <string_view>

namespace zorv {

int CultureTextCompare(std::string_view a, std::string_view b);

struct CultureTextLess {
    bool operator()(std::string_view a, std::string_view b) const { return CultureTextCompare(a, b) < 0; }
};

}  // namespace zorv
