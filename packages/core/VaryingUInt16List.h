#pragma once
// A varying list of 16-bit unsigned integers.
#include <cstdint>

#include "packages/core/VaryingList.h"

namespace zorv {

class VaryingUInt16List : public VaryingList<uint16_t> {
public:
    VaryingUInt16List() = default;
};

}  // namespace zorv
