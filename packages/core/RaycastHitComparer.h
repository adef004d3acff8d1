#pragma once
// Ray-cast hits in ascending distance. A NaN distance orders before every number and ties with another NaN,
// so the order stays a strict weak one and sorting stays defined.
#include "engine/physics/Physics.h"
#include "packages/core/IComparer.h"

namespace zorv {

class RaycastHitComparer : public IComparer<engine::RaycastHit> {
public:
    static const RaycastHitComparer Default;

    int Compare(const engine::RaycastHit& x, const engine::RaycastHit& y) const override;
    // For std::sort and the ordered containers.
    bool operator()(const engine::RaycastHit& x, const engine::RaycastHit& y) const { return Compare(x, y) < 0; }
};

}  // namespace zorv
