#pragma once
// A varying list of float colours.
#include "engine/core/Math.h"
#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingColorList : public VaryingList<engine::Color> {
public:
    VaryingColorList() = default;
};

}  // namespace zorv
