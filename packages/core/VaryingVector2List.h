#pragma once
// A varying list of 2D vectors.
#include "engine/core/Math.h"
#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingVector2List : public VaryingList<engine::Vector2> {
public:
    VaryingVector2List() = default;
};

}  // namespace zorv
