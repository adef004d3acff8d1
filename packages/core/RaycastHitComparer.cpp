/*
 * Orders hits by distance alone with a three-way comparison, so different hits at equal distance
 * tie.
 */
#include "packages/core/RaycastHitComparer.h"

#include <cmath>

namespace zorv {

const RaycastHitComparer RaycastHitComparer::Default;

int RaycastHitComparer::Compare(const engine::RaycastHit& x, const engine::RaycastHit& y) const {
    const float a = x.distance;
    const float b = y.distance;
    if (a < b) return -1;
    if (a > b) return 1;
    // Also catches two equal infinities; subtracting them would give NaN.
    if (a == b) return 0;
    // At least one is NaN.
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN && bNaN) return 0;
    return aNaN ? -1 : 1;
}

}  // namespace zorv
