#pragma once
// A varying list of 3D vectors.
#include "engine/core/Math.h"
#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingVector3List : public VaryingList<engine::Vector3> {
public:
    VaryingVector3List() = default;
};

}  // namespace zorv
