#pragma once
// A varying list of 32-bit colours.
#include "engine/core/Math.h"
#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingColor32List : public VaryingList<engine::Color32> {
public:
    VaryingColor32List() = default;
};

}  // namespace zorv
