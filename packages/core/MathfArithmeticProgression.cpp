#include "packages/core/MathfArithmeticProgression.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "packages/core/LibrarySupport.h"

namespace zorv {

float MathfArithmeticProgression::Sum(float a1, float an, int n) { return (a1 + an) * static_cast<float>(n) * 0.5f; }

int MathfArithmeticProgression::ApproximateNFromSum(float a1, float an, float sum, int startN) {
    const int before = detail::WrapSub(startN, 1);
    if (sum <= 0) return before;
    const float m = (a1 + an) * 0.5f;
    // Counting up from startN would never reach the sum.
    if (!(m > 0) || std::isnan(sum)) return before;
    const auto reaches = [m, sum](int64_t n) { return m * static_cast<float>(n) >= sum; };
    if (reaches(startN)) return before;
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    if (!reaches(kMax)) throw std::overflow_error("No int count of terms reaches the sum.");
    // m * n only grows with n, so the first count that reaches the sum can be bisected for instead of counted to.
    int64_t lo = startN, hi = kMax;  // lo falls short, hi reaches
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (reaches(mid) ? hi : lo) = mid;
    }
    return static_cast<int>(hi - 1);
}

float MathfArithmeticProgression::CalculateRate(int n, float a1, float sum) {
    const int nMinus1 = detail::WrapSub(n, 1);
    return 2.0f * sum / static_cast<float>(detail::WrapMul(n, nMinus1)) - 2.0f * a1 / static_cast<float>(nMinus1);
}

}  // namespace zorv
