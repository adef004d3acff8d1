#pragma once
// A varying list of 32-bit signed integers.
#include <cstdint>

#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingIntList : public VaryingList<int32_t> {
public:
    VaryingIntList() = default;
};

}  // namespace zorv
