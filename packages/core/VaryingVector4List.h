#pragma once
// A varying list of 4D vectors.
#include "engine/core/Math.h"
#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingVector4List : public VaryingList<engine::Vector4> {
public:
    VaryingVector4List() = default;
};

}  // namespace zorv
